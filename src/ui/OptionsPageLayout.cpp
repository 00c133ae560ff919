// The options page's controls and their places; what they do is in OptionsPage.cpp.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "commands/GroupRun.h"
#include "commands/WindowState.h"
#include "ui/CaptionBuddy.h"
#include "ui/OptionsBindings.h"
#include "ui/OptionsPage.h"
#include "ui/PageHelpers.h"
#include "ui/PathBox.h"
#include "ui/QtChoiceList.h"
#include "ui/RecodingGrid.h"
#include "ui/RecodingTableModel.h"
#include "ui/WheelGuard.h"

namespace tabrelo {

namespace {

// Splits the page 62 to 38 between the settings part and the error code part. buildControls uses
// it both as stretch factors and for the starting sizes.
constexpr int SettingsShare = 62;  // per cent of the page's width
// The minimum width of the grids' control column. The file type list is made 120 pixels wider than
// this, which gives 300.
constexpr int ControlColumnWidth = 180;
// Wide enough for the one to three digits that makeBox allows in a code box.
constexpr int CodeBoxWidth = 44;
// Shared by number boxes, text boxes, the group jobs spin box and the minimum width of the choice
// boxes.
constexpr int NumberBoxWidth = 110;
// The width of each recoding grid column. The grid's fixed width is also derived from it.
constexpr int GridColumnWidth = 44;
// Indents the captions of the three deleted-record toggles under their "Deleted records:" label.
constexpr int DeletedChoiceIndent = 18;

// Takes a copy of the label's own font, so only the weight changes and not the size or family.
QLabel* Heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The user's short date format ("dd.mm.yyyy", "m/d/yy" ...) as a Qt display pattern. The year is
// always shown with four digits: a two-digit year in a date limit would hide its century.
QString QtDatePattern(const WindowState& state) {
    // Each character of the saved short date format maps to a Qt pattern piece, so "dd.mm.yyyy"
    // becomes dd'.'MM'.'yyyy and "m/d/yy" becomes M, the saved separator, d, the separator, then
    // yyyy. Any character that is not a letter handled here is quoted, so Qt shows it literally.
    QString pattern;
    char previous = '\0';
    for (char c : state.SavedDateFormat) {
        if (c == 'm' || c == 'M')
            pattern += 'M';
        else if (c == '/')
            pattern += QChar::fromLatin1(state.SavedDateSep);
        else if (c == 'y' || c == 'Y') {
            // Only the first y of a run adds "yyyy" and the rest of the run adds nothing, so "yy"
            // and "yyyy" both give a four-digit year.
            if (previous != 'y' && previous != 'Y') pattern += "yyyy";
        } else if (c == 'd')
            pattern += c;
        else
            pattern += QString("'%1'").arg(QChar::fromLatin1(c));
        // The raw character is remembered, not the emitted piece, so a y after a separator starts
        // a new year run.
        previous = c;
    }
    return pattern;
}

// A row of the settings grid: caption on the left, the control (or a row of controls) on the right.
void AddRow(QGridLayout* grid, QLabel* caption, QWidget* control) {
    // Reading rowCount before adding appends each row below the ones already there, such as a
    // heading placed at row 0.
    const int row = grid->rowCount();
    grid->addWidget(caption, row, 0);
    // A null control leaves the caption alone on its row. The control is aligned left and
    // vertically centred rather than stretched across the column.
    if (control != nullptr) grid->addWidget(control, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
}

// Zero margins keep a row of controls level with the grid. The trailing stretch holds the widgets
// at the left, and widgets inserted before it stay there too.
QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) layout->addWidget(widget);
    layout->addStretch(1);
    return row;
}

// Column 0 holds the captions and takes all spare width, so the controls' column stays at its
// minimum.
QGridLayout* SettingsGrid(QWidget* section) {
    auto* grid = new QGridLayout(section);
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(1, ControlColumnWidth);
    grid->setVerticalSpacing(3);
    return grid;
}

}  // namespace

// applyHints and bindCaptions must run last, because they look up the maps that the make and
// caption helpers fill while the sections are built.
void OptionsPage::buildControls() {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName("OptionsSplitter");
    splitter->addWidget(buildSettingsPart());
    splitter->addWidget(buildErrorCodePart());
    splitter->setStretchFactor(0, SettingsShare);
    splitter->setStretchFactor(1, 100 - SettingsShare);
    // The starting sizes 620 and 380 keep the same 62 to 38 proportion; the splitter scales them
    // to the real width.
    splitter->setSizes({SettingsShare * 10, (100 - SettingsShare) * 10});
    layout->addWidget(splitter);
    applyHints();
    bindCaptions();
}

QWidget* OptionsPage::buildSettingsPart() {
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->addWidget(Heading("Settings:", content));
    column->addWidget(buildPathsSection());
    column->addWidget(buildRestorationSection());
    column->addStretch(1);
    // Points at the content inside the scroll area, not at the area itself.
    settingsPart_ = content;
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("OptionsScroll");
    scroll->setWidget(content);
    // With a resizable widget the content follows the area's width, so word-wrapped captions wrap
    // instead of widening the page.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes through the controls inside (the area scrolls to each); the area itself is no stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    return scroll;
}

// Each folder binding takes two full-width rows, its title on the first and the path box below it.
// The backup toggle row follows right after the DirCopyFi box.
QWidget* OptionsPage::buildPathsSection() {
    auto* section = new QFrame(this);
    section->setFrameShape(QFrame::StyledPanel);
    auto* grid = SettingsGrid(section);
    grid->addWidget(Heading("Paths:", section), 0, 0, 1, 2);
    for (const FolderBinding& binding : OptionFolders()) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(QString(binding.dialogTitle) + ":", section), row, 0, 1, 2);
        grid->addWidget(makeFolderBox(binding.control), row + 1, 0, 1, 2);
        // binding.control is a C string, so it is compared through std::string; comparing the
        // pointers would only compare addresses.
        if (std::string(binding.control) == "DirCopyFi")
            AddRow(grid,
                   caption("Check to backup the original file, otherwise the repaired dbf will be saved in "
                           "backup directory",
                           "IndCreCopy"),
                   makeToggle("IndCreCopy"));
    }
    AddRow(grid, caption("Tables checked at once in a group check:", "GroupJobs"), makeGroupJobs());
    AddRow(grid, caption("Show of Parameters in Log:", "AfisParMemo"), makeToggle("AfisParMemo"));
    return section;
}

QWidget* OptionsPage::buildRestorationSection() {
    auto* section = new QFrame(this);
    section->setFrameShape(QFrame::StyledPanel);
    auto* grid = SettingsGrid(section);
    grid->addWidget(Heading("Parameters of restoration:", section), 0, 0, 1, 2);
    // Row 1 is safe to use directly, because the heading alone occupies row 0.
    grid->addWidget(new QLabel("Deleted records:", section), 1, 0, 1, 2);
    const std::pair<const char*, const char*> deleted[] = {{"Copy to repaired file:", "InclRDel"},
                                                           {"Don't copy to repaired file:", "ExclRDel"},
                                                           {"Recover in repaired file:", "RecRDel"}};
    // Each caption is registered under its toggle's name before the indent is applied, so
    // bindCaptions later ties each caption to its own toggle.
    for (const auto& [text, control] : deleted) {
        QLabel* label = caption(text, control);
        label->setIndent(DeletedChoiceIndent);
        AddRow(grid, label, makeToggle(control));
    }
    AddRow(
        grid,
        caption("The maximal error code which suppose inclusion of record in a repaired file:", "MaxErCod"),
        makeBox("MaxErCod"));
    QAbstractButton* dbfDate = makeToggle("SetLastUpd");
    // The DBF and Windows toggles share one row. The Windows caption sits inside that row rather
    // than in the caption column.
    AddRow(grid, caption("Set of current date: DBF:", "SetLastUpd"),
           Row(section, {dbfDate, caption("Windows:", "SetLastUpdW"), makeToggle("SetLastUpdW")}));
    // at() finds the label only because the caption call just above registered it under
    // SetLastUpd. A missing entry would throw.
    SetHint(captions_.at("SetLastUpd"),
            "If it is established, date of a \nlast update of file DBF in the \ncorrected file varies for "
            "current \ndate, differently there is a date \nfrom initial file DBF");
    AddRow(grid, caption("Value of date in case of initialization of empty date:", "FrmDatIncl"),
           makeBox("FrmDatIncl"));
    AddRow(grid, caption("Transformation of a logic field to a format:", "ChkLogicFld"),
           makeChoice("ChkLogicFld"));
    AddRow(grid, caption("Initialisation of value of a logic field (in case of an error):", "DefLogicFld"),
           makeChoice("DefLogicFld"));
    AddRow(grid, caption("Number of errors to allow:", "ErrToAllow"), makeBox("ErrToAllow"));
    AddRow(grid, caption("Correction of number of records:", "ChkCQntRec"), makeChoice("ChkCQntRec"));
    AddRow(grid, caption("Number of errors to show:", "ErrToShow"), makeBox("ErrToShow"));
    AddRow(grid, caption("Formatting and alignment of digital fields to the right:", "InfFmtNum"),
           makeToggle("InfFmtNum"));
    AddRow(grid, caption("Keep empty numbers and dates empty (blanks) in a repaired file:", "KeepEmptyVal"),
           makeToggle("KeepEmptyVal"));
    AddRow(grid, caption("In case of an error, set first byte of record to \"not Deleted\":", "IndDelinSp"),
           makeToggle("IndDelinSp"));
    AddRow(grid, caption("Number of logical records to skip:", "NrLogRecSkip"), makeBox("NrLogRecSkip"));
    AddRow(grid, caption("Real length of the record in DBF file is correct in header:", "CorLnHdr"),
           makeToggle("CorLnHdr"));
    AddRow(grid, caption("Number of logical records to load:", "NrLogRecLoad"), makeBox("NrLogRecLoad"));
    AddRow(grid, caption("To create an additional field (in a repaired file):", "CrNewFld"),
           makeToggle("CrNewFld"));
    AddRow(grid, caption("Show in the Log the additional description of a error:", "AfSuplMsg"),
           makeToggle("AfSuplMsg"));
    AddRow(grid, caption("Show values in the code page of the table:", "ShowInCodePg"),
           Row(section,
               {makeToggle("ShowInCodePg"), new QLabel("Code page:", section), makeBox("UserCodePage")}));
    AddRow(grid, caption("To exclude from a restored file the indicator of use of an index:", "ExclIndex"),
           makeToggle("ExclIndex"));
    AddRow(
        grid,
        caption("To Exclude the information between last description of a field and the beginning of data:",
                "ExclBit1"),
        makeToggle("ExclBit1"));
    AddRow(grid, caption("To transform DBF Visual FoxPro to \"simple\" DBF:", "ExclBit2"),
           makeToggle("ExclBit2"));
    AddRow(grid, caption("To transform \"simple\" DBF to DBF Visual FoxPro:", "ExclBit3"),
           makeToggle("ExclBit3"));
    // The type list's caption goes on the row of the ExclBit4 toggle. The list itself gets a row
    // of its own below, spanning both columns and aligned right.
    QComboBox* types = makeChoice("CmbBoxNT");
    types->setMinimumWidth(ControlColumnWidth + 120);
    AddRow(grid, caption("New Valid dBASE type of file.:", "CmbBoxNT"), makeToggle("ExclBit4"));
    // After the AddRow above, rowCount is the index of the next free row.
    grid->addWidget(types, grid->rowCount(), 0, 1, 2, Qt::AlignRight);
    QWidget* logs = Row(section, {});
    // Row created a QHBoxLayout, so the cast holds. Insertion at the running index keeps every
    // pair ahead of the trailing stretch.
    auto* logRow = static_cast<QHBoxLayout*>(logs->layout());
    int at = 0;
    for (const char* control : {"InToCrLogS", "InToCrLogD", "InToCrLogR", "InToCrLogV"}) {
        // Index 9 is the letter after "InToCrLog". For "InToCrLogS" that is S, which gives the
        // caption "(S)".
        const QString letter = QString("(%1)").arg(QChar(control[9]));
        logRow->insertWidget(at++, caption(letter, control));
        logRow->insertWidget(at++, makeToggle(control));
    }
    // This label is not registered as a caption. The four toggles get their accessible names in
    // bindCaptions instead.
    AddRow(grid, new QLabel("To create Log file:", section), logs);
    AddRow(grid, caption("Additional mask for DBF file selection:", "Mask_DBF"), makeBox("Mask_DBF"));
    return section;
}

QWidget* OptionsPage::buildErrorCodePart() {
    auto* part = new QWidget(this);
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(4, 0, 0, 0);
    column->addWidget(Heading("  Error Code:", part));
    column->addWidget(buildErrorList());
    // Stretch 1 gives the recoding panel all the height the error list does not need.
    column->addWidget(buildRecodingPanel(), 1);
    return part;
}

QWidget* OptionsPage::buildErrorList() {
    auto* list = new QFrame(this);
    list->setFrameShape(QFrame::StyledPanel);
    errorList_ = list;
    auto* grid = new QGridLayout(list);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(0, 1);
    grid->addWidget(new QLabel("List of checked\n    errors:", list), 0, 0);
    // This heading spans the toggle column and the date column.
    grid->addWidget(new QLabel("Check is \nincluded:", list), 0, 2, 1, 2);
    const struct {
        const char* caption;
        const char* box;
        const char* toggle;
        const char* date;
    } lines[] = {
        {"Error in Date:", "ErInDate", "ChkDtErr", nullptr},
        {"Date is Null:", "ErCdDtNull", "ChkDtNull", nullptr},
        {"Date is less than:", "DtIsLess", "ChkDtLess", "RzDateLess"},
        {"Date is more than:", "DtIsMore", "ChkDtMore", "RzDateMore"},
        {"Error in NUMBER:", "ErInNum", "ChkNmErr", nullptr},
        {"Error in decimal places:", "ErInDecP", "ChkDcErr", nullptr},
        {"Number is empty (blanks):", "ErInNum2", "ChkNmErr2", nullptr},
        {"Error in character fields: 0x00 ", "ErInChar", "ChkChrEr", nullptr},
        {"Error in character fields: 0x00 - 0x1F", "ErInChar2", "ChkChrEr2", nullptr},
        {"Error in logical fields:", "ErInLgc", "ChkLgcEr", nullptr},
        {"Err.in first byte of record:", "ErInFirstB", "ChkFrstEr", nullptr},
        {"Memo pointer outside the memo file:", "ErInMemo", "ChkMemoEr", nullptr},
        {"Memo file structure:", "ErInMemoFile", "ChkMemoFile", nullptr},
    };
    for (const auto& line : lines) {
        const int row = grid->rowCount();
        // The caption is registered under the toggle's name, so a click on it acts on the toggle.
        // The code box gets its own accessible name below.
        grid->addWidget(caption(line.caption, line.toggle), row, 0);
        QLineEdit* code = makeBox(line.box);
        code->setAccessibleName(AccessibleCaption(line.caption) + ", error code");
        grid->addWidget(code, row, 1);
        grid->addWidget(makeToggle(line.toggle), row, 2);
        // Only the two date-limit lines have a picker, which sits in column 3. The other lines
        // leave that column empty.
        if (line.date != nullptr) {
            QDateEdit* date = makeDate(line.date);
            date->setAccessibleName(AccessibleCaption(line.caption));
            grid->addWidget(date, row, 3);
        }
    }
    return list;
}

QWidget* OptionsPage::buildRecodingPanel() {
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(panel);

    auto* gridColumn = new QVBoxLayout;
    gridColumn->addWidget(new QLabel("Table of codes:", panel));
    // The model's parent is the page, not the grid or the panel, so the page owns it.
    recodingModel_ = new RecodingTableModel(this);
    wwDBGrid1_ = new RecodingGrid(panel);
    wwDBGrid1_->setObjectName("wwDBGrid1");
    wwDBGrid1_->setModel(recodingModel_);
    wwDBGrid1_->verticalHeader()->hide();
    // Row height is the font height plus 4 pixels, which keeps the grid compact.
    wwDBGrid1_->verticalHeader()->setDefaultSectionSize(wwDBGrid1_->fontMetrics().height() + 4);
    for (int column = 0; column < RecodingTableModel::ColumnCount; ++column)
        wwDBGrid1_->setColumnWidth(column, GridColumnWidth);
    // Fixes the width at the total of the columns plus 24 pixels, so the grid does not take width
    // from the controls beside it.
    wwDBGrid1_->setFixedWidth(GridColumnWidth * RecodingTableModel::ColumnCount + 24);
    gridColumn->addWidget(wwDBGrid1_, 1);
    layout->addLayout(gridColumn);

    const QString fieldHint =
        "The field which will be recode from the \nselected DBF file (\"Select the DBF file:\")";
    const QString recodingHint =
        "If is enabled - to recode character \nfield, for the field selected above \n(in \"Start Dbf "
        "Repair\" mode)";
    auto* controls = new QVBoxLayout;
    auto* fieldCaption = new QLabel("Recoding field:", panel);
    SetHint(fieldCaption, fieldHint);
    // Registered by hand because caption() is not used here. bindCaptions then ties this label to
    // ListC_Fld_.
    captions_["ListC_Fld"] = fieldCaption;
    controls->addWidget(fieldCaption);
    ListC_Fld_ = new QtChoiceList(panel);
    ListC_Fld_->setObjectName("ListC_Fld");
    SetHint(ListC_Fld_, fieldHint);
    fcShapeBtn1_ = new QPushButton(" R", panel);
    fcShapeBtn1_->setObjectName("fcShapeBtn1");
    // A width derived from the height makes the button roughly square.
    fcShapeBtn1_->setFixedWidth(fcShapeBtn1_->sizeHint().height() + 4);
    // Stops the button from becoming a default button when it gets focus.
    fcShapeBtn1_->setAutoDefault(false);
    SetHint(fcShapeBtn1_,
            "Refresh field list \n(only character fields)\n for current file DBF.\nUsually it is not used");
    controls->addWidget(Row(panel, {ListC_Fld_, fcShapeBtn1_}));
    Recoding_ = new QCheckBox(panel);
    Recoding_->setObjectName("Recoding");
    LRecoding_ = new QLabel("Recoding disabled", panel);
    LRecoding_->setObjectName("LRecoding");
    // The status label doubles as the Recoding toggle's caption, so bindCaptions binds it to the
    // checkbox.
    captions_["Recoding"] = LRecoding_;
    SetHint(Recoding_, recodingHint);
    SetHint(LRecoding_, recodingHint);
    controls->addWidget(Row(panel, {Recoding_, LRecoding_}));
    controls->addStretch(1);
    layout->addLayout(controls, 1);
    return panel;
}

// A second toggle made with the same name would replace the first one in toggles_.
QAbstractButton* OptionsPage::makeToggle(const char* control) {
    auto* toggle = new QCheckBox(this);
    toggle->setObjectName(control);
    toggles_[control] = toggle;
    return toggle;
}

// Code boxes take one to three digits, number boxes any number of digits, text boxes anything.
// The group check's jobs: 1 is one table at a time; a repair always is.
QSpinBox* OptionsPage::makeGroupJobs() {
    GroupJobs_ = new QSpinBox(this);
    GroupJobs_->setObjectName("GroupJobs");
    // Values run from 1 to MaxGroupJobs. The spin box starts at 1, meaning one table at a time.
    GroupJobs_->setRange(1, MaxGroupJobs);
    GroupJobs_->setValue(1);
    GroupJobs_->setFixedWidth(NumberBoxWidth);
    IgnoreWheelUnlessFocused(*GroupJobs_);
    SetHint(GroupJobs_,
            "Tables of a group check checked at the same time,\neach on a processor core of its own;\nthe "
            "listing is the same as with 1.\nA group repair takes one table at a time.");
    return GroupJobs_;
}

// The box kind comes from the binding table. A control with no binding stays a text box, and when
// several bindings match, the last one wins.
QLineEdit* OptionsPage::makeBox(const char* control) {
    auto* box = new QLineEdit(this);
    box->setObjectName(control);
    BoxKind kind = BoxKind::Text;
    for (const BoxBinding& binding : OptionBoxes())
        if (std::string(binding.control) == control) kind = KindOf(binding.rule);
    if (kind != BoxKind::Text) {
        // Both patterns accept an empty text, so a box can be cleared. A code box takes "255" but
        // rejects "1000".
        const QString digits = kind == BoxKind::Code ? "[0-9]{0,3}" : "[0-9]*";
        // The validator's parent is the box, so it is deleted along with the box.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(digits), box));
        box->setAlignment(Qt::AlignRight);
        box->setFixedWidth(kind == BoxKind::Code ? CodeBoxWidth : NumberBoxWidth);
    } else {
        box->setFixedWidth(NumberBoxWidth);
    }
    boxes_[control] = box;
    return box;
}

// The boxes offer their entries only; no typed text can name a position that is no entry.
QComboBox* OptionsPage::makeChoice(const char* control) {
    // Entries are added in table order, so an index in the box equals the entry's position in its
    // binding. A control with no binding gets an empty box.
    auto* box = new QComboBox(this);
    box->setObjectName(control);
    box->setMinimumWidth(NumberBoxWidth);
    IgnoreWheelUnlessFocused(*box);
    for (const ChoiceBinding& binding : OptionChoices())
        if (std::string(binding.control) == control)
            for (const char* entry : binding.entries) box->addItem(entry);
    choices_[control] = box;
    return box;
}

QDateEdit* OptionsPage::makeDate(const char* control) {
    auto* picker = new QDateEdit(this);
    picker->setObjectName(control);
    picker->setCalendarPopup(true);
    // Allows years 100 through 9999. The display pattern is worked out once, from the date format
    // held when the picker is built.
    picker->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    picker->setDisplayFormat(QtDatePattern(state_));
    IgnoreWheelUnlessFocused(*picker);
    dates_[control] = picker;
    return picker;
}

QLineEdit* OptionsPage::makeFolderBox(const char* control) {
    QLineEdit* box =
        MakePathBox(this, control, [this, name = std::string(control)] { folderButtonClicked(name); });
    folders_[control] = box;
    return box;
}

QLabel* OptionsPage::caption(const QString& text, const char* control) {
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    // A null control leaves the label unregistered. A repeated control name replaces the earlier
    // label in captions_.
    if (control != nullptr) captions_[control] = label;
    return label;
}

// Every caption names its control for screen readers and acts on it when clicked. The type list's
// caption sits beside the toggle that switches the type change on.
void OptionsPage::bindCaptions() {
    // The checks run in order and a later match overwrites an earlier one. A caption whose name
    // matches no widget is left unbound, including date pickers and folder boxes.
    for (const auto& [control, label] : captions_) {
        const std::string target = control == "CmbBoxNT" ? "ExclBit4" : control;
        QWidget* widget = nullptr;
        if (toggles_.contains(target)) widget = toggles_.at(target);
        if (boxes_.contains(target)) widget = boxes_.at(target);
        if (choices_.contains(target)) widget = choices_.at(target);
        if (target == "ListC_Fld") widget = ListC_Fld_;
        if (target == "Recoding") widget = Recoding_;
        if (target == "GroupJobs") widget = GroupJobs_;
        if (widget != nullptr) BindCaption(*label, *widget);
    }
    // The type list's caption is bound to ExclBit4 above, so the list takes its accessible name
    // straight from the caption text.
    choices_.at("CmbBoxNT")->setAccessibleName(AccessibleCaption(captions_.at("CmbBoxNT")->text()));
    for (const char* control : {"InToCrLogS", "InToCrLogD", "InToCrLogR", "InToCrLogV"})
        toggles_.at(control)->setAccessibleName("To create Log file " + captions_.at(control)->text());
    for (const FolderBinding& binding : OptionFolders())
        folders_.at(binding.control)->setAccessibleName(binding.dialogTitle);
    wwDBGrid1_->setAccessibleName("Table of codes");
    Recoding_->setAccessibleName("Recoding");
}

void OptionsPage::applyHints() {
    // A control found in none of the three maps gets no hint on the control itself. The caption
    // gets the hint only when the binding asks for it and a caption is registered under that name.
    for (const HintBinding& binding : OptionHints()) {
        const QString hint(binding.hint);
        if (toggles_.contains(binding.control)) SetHint(toggles_.at(binding.control), hint);
        if (boxes_.contains(binding.control)) SetHint(boxes_.at(binding.control), hint);
        if (choices_.contains(binding.control)) SetHint(choices_.at(binding.control), hint);
        if (binding.onCaption && captions_.contains(binding.control))
            SetHint(captions_.at(binding.control), hint);
    }
}

}  // namespace tabrelo
