/*
 * Builds the two teacher's dialogs and converts between what they show and the data behind them.
 * In the variants dialog each table row is one rule: SetRules turns rules into cells through
 * AddRow, and Rules reads the cells back, giving either the rules or a message about the first bad
 * row. The helpers at the top pair up for this, so text written by numberText and valueText can be
 * read by numberOf and valueOf. The check window displays the rows given to SetRows and enables
 * its export buttons when there are some. Neither dialog opens a file or folder picker itself; the
 * code that creates them connects to their buttons and signals.
 */
#include "TeacherDialogs.h"

#include "SetupFields.h"

#include <QBrush>
#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The order must match the header labels set in the constructor. Loops run from rcFrom to rcStep
// or to rcCount, so the range columns have to stay together and rcCount has to stay last.
enum TRuleColumn { rcField, rcFrom, rcTo, rcStep, rcChoices, rcCount };

QString fieldPart(const std::string &name)
{
    static const std::pair<const char *, const char *> parts[] = {
        {"kind", "вид сигнала"},
        {"amplitude_mV", "амплитуда, мВ"},
        {"frequency_kHz", "частота, кГц"},
        {"initial_phase_deg", "начальная фаза, градус"},
        {"random_phase", "случайная фаза"},
        {"sigma_mV", "СКО, мВ"},
    };
    for (const auto &[key, caption] : parts)
        if (name == key)
            return QString::fromUtf8(caption);
    // A name missing from the table is shown as it stands, so a new field still gets a readable
    // caption.
    return QString::fromStdString(name);
}

// A number typed with a decimal comma or point.
std::optional<double> numberOf(QString text)
{
    text = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

QString numberText(double v)
{
    return QString::fromStdString(ShortestNumberText(v)).replace(QLatin1Char('.'),
                                                                 QLatin1Char(','));
}

// Writes flags with the same words that valueOf looks for, so a list filled by SetRules reads back
// with the same types.
QString valueText(const TFieldValue &value)
{
    if (const double *number = std::get_if<double>(&value))
        return numberText(*number);
    if (const bool *flag = std::get_if<bool>(&value))
        return *flag ? QStringLiteral("true") : QStringLiteral("false");
    return QString::fromStdString(std::get<std::string>(value));
}

// The values of a list as the field takes them: numbers, true/false or names.
TFieldValue valueOf(const TSetupField &field, const QString &text)
{
    switch (field.Type) {
    case TFieldType::ftFlag:
        // The comparison in the return yields a bool, so the result holds a flag rather than a
        // string. Text that fits neither word, like an unreadable number below, is passed on as a
        // string, and Rules then hands the whole rule to CheckVaryRule.
        if (text == QLatin1String("true") || text == QLatin1String("false"))
            return text == QLatin1String("true");
        return text.toStdString();
    case TFieldType::ftName:
        return text.toStdString();
    default:
        if (const std::optional<double> v = numberOf(text))
            return *v;
        return text.toStdString();
    }
}

// A cell that sorts by its number where it shows one.
QTableWidgetItem *cell(const QString &text, std::optional<double> sortValue = std::nullopt)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // Storing the number as a double makes the table compare by value, so 9 sorts before 10; as
    // text "10" would come first. Cells without a finite number stay text.
    if (sortValue && std::isfinite(*sortValue))
        item->setData(Qt::EditRole, *sortValue);
    return item;
}

} // namespace

// Gives the Russian caption used in the field list and in error messages; an unknown path is
// returned unchanged.
QString FieldCaption(const std::string &path)
{
    if (path.rfind("generators[", 0) == 0) {
        // "generators[" is 11 characters long, so the index starts at position 11 and the field
        // name two past the bracket, after "].". For "generators[0].amplitude_mV" the bracket is
        // at 12, the index is 0 and the caption is "Г1: амплитуда, мВ". A generator path must have
        // this form: std::stoi throws when there are no digits.
        const std::size_t close = path.find(']');
        const int index = std::stoi(path.substr(11, close - 11));
        return QStringLiteral("Г%1: ").arg(index + 1) + fieldPart(path.substr(close + 2));
    }
    static const std::pair<const char *, const char *> captions[] = {
        {"gain", "Усилитель: коэффициент усиления"},
        {"ipv.level_mV", "ИПВ: уровень, мВ"},
        {"ipv.interval_mV", "ИПВ: интервал, мВ"},
        {"indicators.rms_decimals", "Индикатор СКО: знаков после запятой"},
        {"indicators.ipv_decimals", "Индикатор ИПВ: знаков после запятой"},
        {"model.samples", "Модель: число отсчётов N"},
        {"model.period_ms", "Модель: период дискретизации T, мс"},
        {"histogram.auto", "Гистограмма: ширина автоматически"},
        {"histogram.width_mV", "Гистограмма: ширина интервала, мВ"},
        {"histogram.law", "Гистограмма: закон"},
    };
    for (const auto &[key, caption] : captions)
        if (path == key)
            return QString::fromUtf8(caption);
    return QString::fromStdString(path);
}

TFormVariants::TFormVariants(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormVariants"));
    setWindowTitle(tr("Варианты задания"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    SpinCount = new QSpinBox(this);
    SpinCount->setObjectName(QStringLiteral("SpinCount"));
    SpinCount->setRange(1, 999);
    SpinCount->setValue(30);
    form->addRow(tr("Число вариантов:"), SpinCount);
    auto *folderRow = new QHBoxLayout;
    EditFolder = new QLineEdit(this);
    EditFolder->setObjectName(QStringLiteral("EditFolder"));
    ButtonFolder = new QPushButton(tr("Обзор..."), this);
    ButtonFolder->setObjectName(QStringLiteral("ButtonFolder"));
    folderRow->addWidget(EditFolder, 1);
    folderRow->addWidget(ButtonFolder);
    form->addRow(tr("Папка:"), folderRow);
    EditSeed = new QLineEdit(this);
    EditSeed->setObjectName(QStringLiteral("EditSeed"));
    // Lets through up to ten digits, including none. Ten digits can still exceed 32 bits, so Seed
    // checks the range itself.
    EditSeed->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), this));
    EditSeed->setPlaceholderText(tr("от часов"));
    EditSeed->setToolTip(tr("Одно и то же число даёт одни и те же варианты на любом компьютере"));
    form->addRow(tr("Начальное значение выбора:"), EditSeed);
    layout->addLayout(form);

    layout->addWidget(new QLabel(tr("Что меняется от варианта к варианту (диапазон с шагом или "
                                    "список значений через «;»):"),
                                 this));
    TableRules = new QTableWidget(0, rcCount, this);
    TableRules->setObjectName(QStringLiteral("TableRules"));
    TableRules->setHorizontalHeaderLabels(
        {tr("Поле"), tr("От"), tr("До"), tr("Шаг"), tr("Значения")});
    QHeaderView *header = TableRules->horizontalHeader();
    header->setSectionResizeMode(rcField, QHeaderView::ResizeToContents);
    for (int column = rcFrom; column <= rcStep; ++column)
        header->resizeSection(column, 64);
    header->setSectionResizeMode(rcChoices, QHeaderView::Stretch);
    TableRules->verticalHeader()->hide();
    TableRules->setMinimumSize(720, 180);
    layout->addWidget(TableRules, 1);
    auto *rowButtons = new QHBoxLayout;
    ButtonAdd = new QPushButton(tr("Добавить"), this);
    ButtonAdd->setObjectName(QStringLiteral("ButtonAdd"));
    ButtonRemove = new QPushButton(tr("Удалить"), this);
    ButtonRemove->setObjectName(QStringLiteral("ButtonRemove"));
    rowButtons->addWidget(ButtonAdd);
    rowButtons->addWidget(ButtonRemove);
    rowButtons->addStretch(1);
    layout->addLayout(rowButtons);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ButtonOk = buttons->button(QDialogButtonBox::Ok);
    ButtonOk->setText(tr("Составить"));
    layout->addWidget(buttons);

    // A lambda is used because clicked carries a bool, which does not fit AddRow's string
    // parameter; this way the default path applies.
    connect(ButtonAdd, &QPushButton::clicked, this, [this] { AddRow(); });
    connect(ButtonRemove, &QPushButton::clicked, this, [this] {
        const int row = TableRules->currentRow();
        // Removes the last row when none is current. In an empty table that makes the index -1,
        // which removeRow ignores.
        TableRules->removeRow(row >= 0 ? row : TableRules->rowCount() - 1);
    });
    // The dialog just passes the request on; VariantsDialog connects the folder picker that fills
    // EditFolder.
    connect(ButtonFolder, &QPushButton::clicked, this, &TFormVariants::folderRequested);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Appends a row whose combo box shows captions but carries the field paths as item data; Rules
// reads the path from there, so captions can change freely.
void TFormVariants::AddRow(const std::string &path)
{
    const int row = TableRules->rowCount();
    TableRules->insertRow(row);
    auto *fields = new QComboBox(TableRules);
    for (const TSetupField &field : SetupFields())
        fields->addItem(FieldCaption(field.Path), QString::fromStdString(field.Path));
    const int at = fields->findData(QString::fromStdString(path.empty() ? "gain" : path));
    // findData gives -1 for a path that is not in the list, and the first field is chosen then. An
    // empty path has already been replaced by "gain".
    fields->setCurrentIndex(std::max(0, at));
    TableRules->setCellWidget(row, rcField, fields);
    // Each text cell gets an item at once, because SetRules and Rules use item() without testing
    // it for null.
    for (int column = rcFrom; column < rcCount; ++column)
        TableRules->setItem(row, column, new QTableWidgetItem);
}

// Replaces the whole table. A rule fills either the three range cells or the list cell, which is
// how Rules later tells the two kinds apart.
void TFormVariants::SetRules(const std::vector<TVaryRule> &rules)
{
    TableRules->setRowCount(0);
    for (const TVaryRule &rule : rules) {
        AddRow(rule.Path);
        const int row = TableRules->rowCount() - 1;
        if (rule.Range) {
            TableRules->item(row, rcFrom)->setText(numberText(rule.Range->From));
            TableRules->item(row, rcTo)->setText(numberText(rule.Range->To));
            TableRules->item(row, rcStep)->setText(numberText(rule.Range->Step));
        } else {
            QStringList values;
            for (const TFieldValue &value : rule.Choices)
                values << valueText(value);
            // Joined with semicolons because numbers are written with a decimal comma: 0.5 and 1
            // become "0,5; 1", which Rules splits back into two values.
            TableRules->item(row, rcChoices)->setText(values.join(QStringLiteral("; ")));
        }
    }
}

// Stops at the first faulty row and returns a message that begins with its number, counted from 1,
// and its field's caption. The rules come back in table order and there is at least one; an empty
// table gives a message as well.
std::variant<std::vector<TVaryRule>, QString> TFormVariants::Rules() const
{
    std::vector<TVaryRule> rules;
    for (int row = 0; row < TableRules->rowCount(); ++row) {
        const auto *fields = qobject_cast<QComboBox *>(TableRules->cellWidget(row, rcField));
        const std::string path = fields->currentData().toString().toStdString();
        // Dereferenced without a test: the combo box was filled from SetupFields, so the path is
        // expected to name an existing field.
        const TSetupField &field = *FindSetupField(path);
        const auto text = [&](int column) { return TableRules->item(row, column)->text().trimmed(); };
        const QString where = tr("Строка %1 (%2): ").arg(row + 1).arg(FieldCaption(path));
        TVaryRule rule;
        rule.Path = path;
        // Anything typed in a range cell makes the row a range, and its value list is then
        // ignored. All three numbers are needed, so "От" and "До" without "Шаг" are refused.
        if (!text(rcFrom).isEmpty() || !text(rcTo).isEmpty() || !text(rcStep).isEmpty()) {
            const std::optional<double> from = numberOf(text(rcFrom)), to = numberOf(text(rcTo)),
                                        step = numberOf(text(rcStep));
            if (!from || !to || !step)
                return where + tr("для диапазона нужны числа «от», «до» и «шаг»");
            rule.Range = TVaryRange {*from, *to, *step};
        } else {
            // Empty parts are skipped, so the trailing semicolon in "10; 20;" adds no third value.
            for (const QString &item : text(rcChoices).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                rule.Choices.push_back(valueOf(field, item.trimmed()));
        }
        // A field may be varied by one rule only; the later row is the one reported.
        for (const TVaryRule &earlier : rules)
            if (earlier.Path == path)
                return where + tr("поле уже есть в таблице");
        if (const std::optional<std::string> fault = CheckVaryRule(rule))
            return where + QString::fromStdString(*fault);
        rules.push_back(std::move(rule));
    }
    if (rules.empty())
        return tr("Добавьте хотя бы одно поле, которое меняется от варианта к варианту.");
    return rules;
}

// Gives nothing for an empty field and for numbers above 4294967295, the largest 32-bit value; the
// caller then takes the seed from the clock. Zero is an ordinary seed.
std::optional<std::uint32_t> TFormVariants::Seed() const
{
    bool ok = false;
    const qulonglong value = EditSeed->text().toULongLong(&ok);
    if (!ok || value > 4294967295ull)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

TFormWorkCheck::TFormWorkCheck(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormWorkCheck"));
    setWindowTitle(tr("Проверка работ"));
    setSizeGripEnabled(true);
    resize(1000, 560);
    auto *layout = new QVBoxLayout(this);
    auto *choose = new QHBoxLayout;
    ButtonFiles = new QPushButton(tr("Работы..."), this);
    ButtonFiles->setObjectName(QStringLiteral("ButtonFiles"));
    ButtonFolder = new QPushButton(tr("Папка с работами..."), this);
    ButtonFolder->setObjectName(QStringLiteral("ButtonFolder"));
    ButtonKey = new QPushButton(tr("Ключ..."), this);
    ButtonKey->setObjectName(QStringLiteral("ButtonKey"));
    LabelKey = new QLabel(tr("ключ не выбран: работы сравниваются с теорией своих установок"), this);
    LabelKey->setObjectName(QStringLiteral("LabelKey"));
    choose->addWidget(ButtonFiles);
    choose->addWidget(ButtonFolder);
    choose->addWidget(ButtonKey);
    choose->addWidget(LabelKey, 1);
    layout->addLayout(choose);
    // The 11 columns, the header labels and the list of cells in SetRows must be kept in the same
    // number and order.
    TableRows = new QTableWidget(0, 11, this);
    TableRows->setObjectName(QStringLiteral("TableRows"));
    TableRows->setHorizontalHeaderLabels(
        {tr("Файл"), tr("Название"), tr("Подлинность"), tr("СКО, мВ"), tr("ожидается"), tr("σ"),
         tr("ИПВ, 1/мВ"), tr("ожидается"), tr("σ"), tr("Вариант"), tr("Замечания")});
    TableRows->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TableRows->horizontalHeader()->setStretchLastSection(true);
    TableRows->verticalHeader()->hide();
    TableRows->setSortingEnabled(true);
    TableRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(TableRows, 1);
    LabelSummary = new QLabel(this);
    LabelSummary->setObjectName(QStringLiteral("LabelSummary"));
    layout->addWidget(LabelSummary);
    auto *save = new QHBoxLayout;
    ButtonCsv = new QPushButton(tr("Сохранить CSV..."), this);
    ButtonCsv->setObjectName(QStringLiteral("ButtonCsv"));
    ButtonPdf = new QPushButton(tr("Сохранить PDF..."), this);
    ButtonPdf->setObjectName(QStringLiteral("ButtonPdf"));
    auto *close = new QPushButton(tr("Закрыть"), this);
    save->addWidget(ButtonCsv);
    save->addWidget(ButtonPdf);
    save->addStretch(1);
    save->addWidget(close);
    layout->addLayout(save);
    // Nothing to export yet; SetRows turns these buttons on when it receives rows.
    ButtonCsv->setEnabled(false);
    ButtonPdf->setEnabled(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// Replaces the rows, the key label, the table and the summary together. The rows are copied into
// m_rows, so the window does not depend on the caller's vector.
void TFormWorkCheck::SetRows(const std::vector<TClassCheckRow> &rows, const QString &keyPath)
{
    m_rows = rows;
    LabelKey->setText(keyPath.isEmpty()
                          ? tr("ключ не выбран: работы сравниваются с теорией своих установок")
                          : tr("ключ: %1").arg(QDir::toNativeSeparators(keyPath)));
    // With sorting on, each setItem could move the row being filled, and the remaining cells would
    // land in another file's row. Sorting comes back once all cells are in place.
    TableRows->setSortingEnabled(false);
    TableRows->setRowCount(static_cast<int>(rows.size()));
    const QLocale locale;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const TClassCheckRow &row = rows[static_cast<std::size_t>(r)];
        const TWorkCheck &c = row.Check;
        // A file that could not be checked, or one without results, gets blank readings,
        // expectations and deviations; its title, verdict and remarks are still filled in.
        const bool readings = row.Fault.isEmpty() && c.Genuine != TGenuineness::gnNoResults;
        const auto numeric = [&](double v, int digits) {
            return readings && std::isfinite(v) ? cell(locale.toString(v, 'g', digits), v)
                                                : cell(QString());
        };
        const QList<QTableWidgetItem *> items = {
            cell(QFileInfo(row.File).fileName()),
            cell(row.Title),
            cell(GenuineText(row)),
            cell(readings ? QString::fromStdString(c.Rms.Reading) : QString()),
            numeric(c.Rms.Expected, 4),
            numeric(c.Rms.Deviation, 2),
            cell(readings ? QString::fromStdString(c.Ipv.Reading) : QString()),
            numeric(c.Ipv.Expected, 4),
            numeric(c.Ipv.Deviation, 2),
            cell(VariantText(row)),
            cell(RemarksText(row)),
        };
        const QBrush colour {QColor(VerdictColour(row))};
        for (int column = 0; column < items.size(); ++column) {
            // The whole row takes the colour of its verdict, and each cell's tooltip gives the
            // full path, because the first column shows just the file name.
            items[column]->setBackground(colour);
            items[column]->setToolTip(QDir::toNativeSeparators(row.File));
            TableRows->setItem(r, column, items[column]);
        }
    }
    TableRows->setSortingEnabled(true);
    // Each new set of rows starts in file name order, whichever column was sorted before.
    TableRows->sortItems(0, Qt::AscendingOrder);
    LabelSummary->setText(ClassCheckSummary(rows));
    ButtonCsv->setEnabled(!rows.empty());
    ButtonPdf->setEnabled(!rows.empty());
}
