// The main window's "Файл" items for getting the results out, after the schematic's own save
// and copy: "Экспорт схемы...", "Копировать показания" and "Отчёт о работе...".
#pragma once

class TCommandRegistry;

void RegisterOutputCommands(TCommandRegistry &commands);
