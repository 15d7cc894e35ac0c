// The features of the main window, each registering its commands through the command registry;
// listed in one place, in the order their items are added to the menus.
#pragma once

class TCommandRegistry;

void InstallFeatures(TCommandRegistry &commands);
