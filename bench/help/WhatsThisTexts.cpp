/*
 * Holds the "What's This?" help of the dialogs' controls and attaches it to a window.
 * WhatsThisTexts is the table, in which each entry pairs a dialog key and a control's object name
 * with a Russian text. ApplyWhatsThis asks DialogKey for the key of the given window, picks the
 * entries with that key and sets their texts on the controls it finds by name. The link between
 * table and windows is by strings alone, so renaming a dialog or a control without changing its
 * entry here leaves that control without help, and the compiler does not notice.
 */
#include "WhatsThisTexts.h"

#include "Forms.h"
#include "UnitInd.h"

#include <QWidget>

namespace {

TWhatsThisText text(const char *dialog, const char *control, const char *line)
{
    return {QString::fromLatin1(dialog), QString::fromLatin1(control), QString::fromUtf8(line)};
}

} // namespace

// Gives the one shared table. It is built at the first call and lives until the program ends, so
// callers may keep the reference, and later calls cost nothing. The language guarantees that the
// static is initialised once even if several threads call at the same time.
const QList<TWhatsThisText> &WhatsThisTexts()
{
    // An entry is identified by dialog and control together, since names such as Button1 and
    // EditFloat1 recur in several dialogs. The order and the blank lines are for the reader only,
    // as the lookup goes through the whole list. Limits and choices are written out as prose and
    // not taken from the dialogs, so a changed range must be changed here too; the realisation
    // lengths from 10000 to 100000, for instance, stand in both the FormTurn and the FormSeries
    // entries.
    static const QList<TWhatsThisText> texts = {
        text("FormGenerator", "ComboBox1",
             "Вид сигнала генератора: выключен, гармонический, шум с равномерным "
             "распределением или гауссов шум."),
        text("FormGenerator", "EditFloatA",
             "Амплитуда гармонического сигнала, от 0 до 10\u00a0мВ."),
        text("FormGenerator", "EditFloatD",
             "Параметр «СКО» шума, от 0 до 10\u00a0мВ; СКО самих отсчётов примерно в 1,23 раза "
             "больше."),
        text("FormGenerator", "EditFloatFi",
             "Начальная фаза гармонического сигнала, от −180 до 180\u00a0градусов; при случайной "
             "фазе не действует."),
        text("FormGenerator", "CheckBox1",
             "Случайная начальная фаза: при каждом пуске — новое целое число градусов от −180 "
             "до 179."),
        text("FormGenerator", "EditFloatFr",
             "Частота гармонического сигнала, от 0 до 10\u00a0кГц; при 0 — постоянное напряжение "
             "A·cos φ₀."),
        text("FormGenerator", "Button1",
             "Закрывает окно; изменённые параметры снимают показания до следующего пуска."),

        text("FormAmplifier", "EditFloat1",
             "Коэффициент усиления суммы сигналов генераторов, от 0 до 10."),
        text("FormAmplifier", "Button1",
             "Закрывает окно; новый коэффициент снимает показания до следующего пуска."),

        text(
            "FormIPV", "EditFloatL",
            "Уровень, на котором оценивается плотность вероятности, от −100000 до 100000\u00a0мВ."),
        text("FormIPV", "EditFloatI",
             "Ширина окна вокруг уровня, от 0,001 до 10000\u00a0мВ: оценка — доля времени в окне, "
             "делённая на ширину."),
        text("FormIPV", "Button1", "Закрывает окно и сразу обновляет показание ИПВ."),

        text("FormIndRMS", "Edit1",
             "Показание СКО в милливольтах; подсказка поля — значение по теории."),
        text("FormIndRMS", "ComboBox1", "Число знаков после запятой в показании СКО, от 0 до 5."),
        text("FormIndRMS", "Button1",
             "Закрывает окно; показание пишется с выбранным числом знаков."),
        text("FormIndIPV", "Edit1", "Показание ИПВ в 1/мВ; подсказка поля — значение по теории."),
        text("FormIndIPV", "ComboBox1", "Число знаков после запятой в показании ИПВ, от 0 до 5."),
        text("FormIndIPV", "Button1",
             "Закрывает окно; показание пишется с выбранным числом знаков."),

        text("FormGist", "EditFloat1",
             "Ширина столбца гистограммы, от 0,01 до 100\u00a0мВ; действует, когда «Авто» снят."),
        text("FormGist", "CheckBox1", "Ширина столбца — десятая часть показания СКО."),
        text("FormGist", "RadioButton3", "Только столбцы; σ закона остаётся прежним."),
        text("FormGist", "RadioButton1",
             "Наложить нормальный закон; его σ вычисляется по оценке плотности на уровне 0."),
        text("FormGist", "RadioButton2",
             "Наложить равномерный закон; его высота равна оценке плотности на уровне 0."),
        text("FormGist", "Button1",
             "Строит гистограмму; после изменений установки сначала выполняется пуск."),
        text("FormGist", "Button2", "Закрывает окно, ничего не меняя."),

        text("FormTurn", "ComboBoxT",
             "Период дискретизации T: 0,0005; 0,001; 0,005 или 0,01\u00a0мс; предельная частота "
             "1/(2T)."),
        text("FormTurn", "ComboBoxN",
             "Длина реализации N: 10000, 25000, 50000, 75000 или 100000 отсчётов."),
        text("FormTurn", "RadioButtonClock",
             "Каждый пуск продолжает последовательность случайных чисел: показания не "
             "повторяются."),
        text("FormTurn", "RadioButtonSeed",
             "Каждый пуск начинает последовательность с заданного числа: показания "
             "повторяются."),
        text("FormTurn", "EditSeed",
             "Начальное значение датчика случайных чисел, целое от 0 до 4294967295."),
        text("FormTurn", "RadioButtonModal",
             "Окно графика закрывают, прежде чем работать дальше; оно открывается во весь "
             "экран."),
        text("FormTurn", "RadioButtonIndependent",
             "Окна графиков остаются рядом с установкой и друг с другом; устаревший график "
             "обновляется клавишей F5."),
        text("FormTurn", "Button1",
             "Закрывает окно; новые N, T или датчик снимают показания до следующего пуска."),

        text("FormCorrelation", "EditFloat1",
             "Наибольший сдвиг τ, мс: от одного периода дискретизации до N/2 периодов."),
        text("FormCorrelation", "CheckBox1",
             "Показывать коэффициент корреляции R(τ)/R(0) вместо R(τ)."),
        text("FormCorrelation", "Button1",
             "Строит корреляционную функцию; после изменений установки сначала выполняется "
             "пуск."),
        text("FormCorrelation", "Button2", "Закрывает окно, ничего не меняя."),

        text("FormSpectrum", "EditFloat1",
             "Длина сегмента оценки: степень двойки от 256 до 16384 отсчётов."),
        text("FormSpectrum", "RadioButton1", "Спектральная плотность в мВ²/кГц."),
        text("FormSpectrum", "RadioButton2", "Спектральная плотность в децибелах: 10·lg S."),
        text("FormSpectrum", "Button1",
             "Строит спектральную плотность; после изменений установки сначала выполняется "
             "пуск."),
        text("FormSpectrum", "Button2", "Закрывает окно, ничего не меняя."),

        text("FormSeries", "EditFloatM", "Число опытов при каждом N, от 10 до 10000."),
        text("FormSeries", "RadioButtonCurrentN", "Опыты только при текущей длине реализации."),
        text("FormSeries", "RadioButtonAllN",
             "Опыты при каждой длине реализации: 10000, 25000, 50000, 75000 и 100000."),
        text("FormSeries", "RadioButtonClock", "Начальное значение датчиков опытов — от часов."),
        text("FormSeries", "RadioButtonNumber",
             "Начальное значение датчиков опытов задаётся числом: серия повторяется."),
        text("FormSeries", "EditFloatStart",
             "Начальное значение датчиков опытов, целое от 0 до 999999999999999."),
        text("FormSeries", "Button1",
             "Запускает серию; «Отмена» в окне хода работы сохраняет законченные опыты."),
        text("FormSeries", "Button2", "Закрывает окно, ничего не меняя."),

        text("FormSeriesResults", "TableSummary",
             "Для каждого N: среднее, СКО и стандартная ошибка показаний, их ожидаемые "
             "значения и смещение средних."),
        text("FormSeriesResults", "ButtonRmsHistogram",
             "Гистограмма показаний СКО всех опытов при N выбранной строки."),
        text("FormSeriesResults", "ButtonPdfHistogram",
             "Гистограмма показаний ИПВ всех опытов при N выбранной строки."),
        text("FormSeriesResults", "ButtonRmsScatter",
             "Разброс показаний СКО, умноженный на √N, в зависимости от N."),
        text("FormSeriesResults", "ButtonPdfScatter",
             "Разброс показаний ИПВ, умноженный на √N, в зависимости от N."),
        text("FormSeriesResults", "ButtonSave", "Записывает все опыты в файл CSV."),
        text("FormSeriesResults", "ButtonClose", "Закрывает окно."),

        text("FormTask", "MemoTask", "Текст задания из файла установки."),
        text("FormTask", "Button1",
             "Закрывает окно; задание можно открыть снова: «Файл» ▸ «Задание...»."),

        text("FormStatistics", "Table",
             "Величины, измеренные по реализации последнего пуска, рядом с теоретическими."),

        text("FormSetupProperties", "EditTitle",
             "Название установки: одна строка; показывается в заголовке окна и в отчёте."),
        text("FormSetupProperties", "MemoTask",
             "Текст задания для студента; показывается в окне «Задание» при открытии "
             "установки."),
        text("FormSetupProperties", "Button1",
             "Принимает название и задание; они записываются при сохранении установки."),
        text("FormSetupProperties", "Button2", "Закрывает окно, ничего не меняя."),

        text("FormReportTitle", "EditStudent",
             "Фамилия и имя студента: в титуле отчёта и в свойствах PDF; запоминается."),
        text("FormReportTitle", "EditGroup", "Учебная группа: в титуле отчёта; запоминается."),
        text("FormReportTitle", "EditTeacher", "Преподаватель: в титуле отчёта; запоминается."),
        text("FormReportTitle", "EditConclusions",
             "Выводы по работе; если оставить пустым, в отчёте будут строки для записи от руки."),

        text("FormExport", "ComboBoxSize",
             "Размер рисунка: как окно, в колонку (85 мм), на страницу (170 мм) или "
             "свой."),
        text("FormExport", "EditWidth", "Ширина рисунка в миллиметрах."),
        text("FormExport", "EditHeight", "Высота рисунка в миллиметрах."),
        text("FormExport", "EditFont",
             "Размер шрифта подписей в пунктах; подписи масштабируются с ним, а не с окном."),
        text("FormExport", "EditDpi", "Разрешение рисунка PNG и PDF, точек на дюйм."),
        text("FormExport", "CheckTransparent", "Прозрачный фон вместо белого."),
        text("FormExport", "ComboBoxColour",
             "Цветной рисунок или монохромный: в монохромном кривые различаются штрихом и "
             "толщиной."),

        text("FormVariants", "SpinCount", "Сколько вариантов составить: от 1 до 999."),
        text("FormVariants", "EditFolder",
             "Папка для файлов вариантов и ключа key.csv; папка с прежними вариантами не "
             "перезаписывается."),
        text("FormVariants", "ButtonFolder", "Выбрать папку для вариантов."),
        text("FormVariants", "EditSeed",
             "Начальное значение выбора вариантов: одно и то же число даёт одни и те же "
             "варианты; пусто — от часов."),
        text("FormVariants", "TableRules",
             "Поля, которые меняются от варианта к варианту: диапазон «от», «до», «шаг» или "
             "список значений через «;»."),
        text("FormVariants", "ButtonAdd", "Добавить строку в таблицу полей."),
        text("FormVariants", "ButtonRemove", "Удалить выбранную строку таблицы."),

        text("FormWorkCheck", "ButtonFiles", "Выбрать сданные установки и проверить их."),
        text("FormWorkCheck", "ButtonFolder",
             "Проверить все установки (.sblab) выбранной папки."),
        text("FormWorkCheck", "ButtonKey",
             "Выбрать ключ вариантов key.csv: работы сравниваются с выданными вариантами."),
        text("FormWorkCheck", "TableRows",
             "Строка на файл: подлинность, отклонение от ожидаемого в σ, вариант, замечания; "
             "заголовок сортирует."),
        text("FormWorkCheck", "ButtonCsv", "Сохранить таблицу проверки в CSV."),
        text("FormWorkCheck", "ButtonPdf", "Сохранить сводку по группе на одной странице PDF."),
    };
    return texts;
}

// Gives the name under which a window's entries are filed in the table. For most windows that is
// the object name, so it must be set before this is called and must match the table exactly,
// letter case included. The two indicator windows are recognised by their address instead,
// whatever object name they carry.
QString DialogKey(const QWidget *window)
{
    // This test has to come first: a null window would otherwise equal a form pointer that is
    // itself still null and be given that form's key.
    if (!window)
        return {};
    const TForms &forms = Forms();
    // The comparison can succeed only once Forms() holds the window's pointer. Asked earlier, for
    // example from the window's own constructor before the pointer is stored, the function would
    // fall through to the object name.
    if (window == forms.FormIndRMS)
        return QStringLiteral("FormIndRMS");
    if (window == forms.FormIndIPV)
        return QStringLiteral("FormIndIPV");
    return window->objectName();
}

// Sets the help texts of one window and returns how many were set. The controls must already exist
// and have their object names, so the call belongs after the window is built. For FormIndRMS the
// table has three entries, Edit1, ComboBox1 and Button1, so the result is 3 when all of them are
// found; a smaller number means that an entry names a control the window does not have. Calling it
// again sets the same texts and gives the same count as long as the controls stay the same.
int ApplyWhatsThis(QWidget *window)
{
    // A null window gives an empty key. No entry has an empty dialog name, so the loop then skips
    // them all, the null pointer is never used and the result is 0. An entry with an empty dialog
    // name would break this.
    const QString key = DialogKey(window);
    int applied = 0;
    for (const TWhatsThisText &entry : WhatsThisTexts()) {
        if (entry.Dialog != key)
            continue;
        // The search goes through all descendants, so controls inside group boxes or other
        // containers are found too. Only widgets qualify; an action or a layout of the same name
        // is passed over. An entry without its control is skipped and not counted, and the
        // remaining entries are still applied.
        if (auto *control = window->findChild<QWidget *>(entry.Control)) {
            control->setWhatsThis(entry.Text);
            // Counts entries and not distinct controls: two entries for the same control would add
            // 2, and the later text would stay.
            ++applied;
        }
    }
    return applied;
}
