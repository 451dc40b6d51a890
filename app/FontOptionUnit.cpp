#include "app/FontOptionUnit.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QRegularExpression>

#include "common/Errors.h"
#include "style/CurrentStyle.h"
#include "style/Restyle.h"
#include "style/StyleFromDocument.h"
#include "style/StyleStore.h"
#include "subtitles/DocumentPair.h"
#include "subtitles/EditHistory.h"

void ClickPanel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    emit clicked();
}

void ClickPanel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_F4 ||
        (key == Qt::Key_Down && event->modifiers() & Qt::AltModifier)) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickPanel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // Drawn whatever the style: some draw a focus rectangle only after a key has moved the focus.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DotLine));
    painter.drawRect(contentsRect().adjusted(2, 2, -3, -3));
}

namespace {

template <typename W>
W* place(W* widget, const char* name, QRect rect)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(rect);
    return widget;
}

QLabel* caption(QWidget* parent, const char* name, int left, int top, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

ClickPanel* field(QWidget* parent, const char* name, QRect rect)
{
    auto* panel = place(new ClickPanel(parent), name, rect);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFocusPolicy(Qt::StrongFocus);
    panel->setAutoFillBackground(true);
    return panel;
}

QComboBox* list(QWidget* parent, const char* name, QRect rect)
{
    auto* combo = place(new QComboBox(parent), name, rect);
    combo->setFocusPolicy(Qt::NoFocus);
    combo->hide();
    return combo;
}

// The installed families by the names renderers find them by, each once, sorted. Qt names a family
// that several foundries ship "Family [foundry]", which no renderer knows, and adds generic names
// (Sans Serif, Serif, Monospace) that stand for some other family.
QStringList FontFamilyNames()
{
    static const QRegularExpression foundry(QStringLiteral(R"( \[[^\]]*\]$)"));
    const auto bare = [](QString name) { return name.remove(foundry); };
    QStringList names;
    for (const QString& family : QFontDatabase::families()) {
        const QString name = bare(family);
        if (!QFontDatabase::isPrivateFamily(family) && bare(QFontInfo(QFont(family)).family()) == name)
            names << name;
    }
    names.sort(Qt::CaseInsensitive);
    names.removeDuplicates();
    return names;
}

}  // namespace

TFontOptionForm::TFontOptionForm(CurrentStyle& style, const StyleStore& store, DocumentPair& docs,
                                 EditHistory& history, ErrorReport report, QWidget* parent)
    : QDialog(parent),
      m_style(style),
      m_store(store),
      m_docs(docs),
      m_history(history),
      m_report(std::move(report))
{
    setObjectName(QStringLiteral("FontOptionForm"));
    setWindowTitle(QStringLiteral(u"字体设置"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(379, 285);
    createControls();
    showStyle();
    m_style.setFieldsListener([this] { showStyle(); });
}

TFontOptionForm::~TFontOptionForm()
{
    m_style.setFieldsListener({});
}

void TFontOptionForm::createControls()
{
    CheckBoxDefault =
        place(new QCheckBox(QStringLiteral(u"缺省"), this), "CheckBoxDefault", {136, 16, 51, 17});
    Panel2 = place(new QFrame(this), "Panel2", {40, 32, 297, 193});

    caption(Panel2, "Label7", 49, 26, QStringLiteral(u"字体颜色："));
    PanelColor = field(Panel2, "PanelColor", {128, 19, 123, 28});
    caption(Panel2, "Label8", 49, 66, QStringLiteral(u"字体名称："));
    PanelName = field(Panel2, "PanelName", {128, 59, 123, 28});
    FontNameComboBox = list(PanelName, "FontNameComboBox", {0, 5, 123, 19});
    caption(Panel2, "Label9", 49, 108, QStringLiteral(u"字体大小："));
    PanelSize = field(Panel2, "PanelSize", {128, 101, 123, 28});
    FontSizeComboBox = list(PanelSize, "FontSizeComboBox", {0, 2, 123, 19});
    caption(Panel2, "Label10", 49, 149, QStringLiteral(u"字幕位置："));
    auto* panelPos = place(new QFrame(Panel2), "PanelPos", {128, 141, 123, 28});
    panelPos->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* panel5 = place(new QFrame(panelPos), "Panel5", {0, 0, 123, 28});
    panel5->setFrameStyle(QFrame::Panel | QFrame::Raised);
    caption(panel5, "Label11", 2, 7, QStringLiteral(u"左:"));
    Edit1 = place(new QLineEdit(panel5), "Edit1", {20, 3, 34, 21});
    caption(panel5, "Label12", 66, 7, QStringLiteral(u"上:"));
    Edit2 = place(new QLineEdit(panel5), "Edit2", {84, 3, 34, 21});
    SaveButton = place(new QPushButton(QStringLiteral(u"保存[&S]"), this), "SaveButton", {145, 227, 75, 25});
    // Not the dialog's default button: Enter elsewhere must not save (the filter presses it on Enter).
    SaveButton->setAutoDefault(false);
    SaveButton->installEventFilter(this);

    for (QLineEdit* box : {Edit1, Edit2}) {
        box->installEventFilter(this);
        // Typed characters are filtered one by one; an input method would slip past the filter.
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        connect(box, &QLineEdit::textChanged, this, [this, box](const QString& text) {
            if (box->text() == (box == Edit1 ? m_style.fields().leftText : m_style.fields().topText))
                return;  // shown from the style, not typed
            edit([&](StyleFields& f) { (box == Edit1 ? f.leftText : f.topText) = text; });
        });
    }
    const QList<QWidget*> tabOrder{CheckBoxDefault, SaveButton, PanelColor, Edit1,
                                   Edit2,           PanelName,  PanelSize};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    const auto reported = [this](void (TFontOptionForm::*handler)()) {
        return [this, handler] { RunReported(m_report, [this, handler] { (this->*handler)(); }); };
    };
    connect(PanelColor, &ClickPanel::clicked, this, reported(&TFontOptionForm::PanelColorClick));
    connect(PanelName, &ClickPanel::clicked, this, reported(&TFontOptionForm::PanelNameClick));
    connect(PanelSize, &ClickPanel::clicked, this, reported(&TFontOptionForm::PanelSizeClick));
    connect(FontNameComboBox, &QComboBox::activated, this,
            reported(&TFontOptionForm::FontNameComboBoxChange));
    connect(FontSizeComboBox, &QComboBox::activated, this,
            reported(&TFontOptionForm::FontSizeComboBoxChange));
    connect(CheckBoxDefault, &QCheckBox::clicked, this, reported(&TFontOptionForm::CheckBoxDefaultClick));
    connect(SaveButton, &QPushButton::clicked, this, reported(&TFontOptionForm::SaveButtonClick));
}

void TFontOptionForm::showStyle()
{
    const StyleFields& f = m_style.fields();
    PanelColor->setText(f.colorText);
    QPalette palette = PanelColor->palette();
    palette.setColor(QPalette::Window,
                     QColor(f.colorValue & 0xFF, (f.colorValue >> 8) & 0xFF, (f.colorValue >> 16) & 0xFF));
    PanelColor->setPalette(palette);
    PanelName->setText(f.fontName);
    PanelSize->setText(f.sizeText);
    // A field edited here leaves the position boxes, and the caret in them, as they are.
    if (!m_editing) {
        Edit1->setText(f.leftText);
        Edit2->setText(f.topText);
    }
    CheckBoxDefault->setChecked(f.isDefault);
    Panel2->setEnabled(!f.isDefault);
}

void TFontOptionForm::edit(const std::function<void(StyleFields&)>& change)
{
    StyleFields f = m_style.fields();
    change(f);
    m_editing = true;
    m_style.setFields(f);
    m_editing = false;
}

void TFontOptionForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    RunReported(m_report, [this] { FormShow(); });
}

void TFontOptionForm::FormShow()
{
    // The focus goes to the colour field, which a disabled panel would refuse it.
    Panel2->setEnabled(true);
    PanelColor->setFocus();
    FontSizeComboBox->clear();
    FontNameComboBox->clear();
    FontNameComboBox->addItems(FontFamilyNames());
    for (int size = 1; size <= 100; ++size)
        FontSizeComboBox->addItem(QString::number(size));
    m_style.LoadStyleFromDocument(m_docs.cues().firstCueFormattedLine(), m_store);
}

void TFontOptionForm::PanelColorClick()
{
    // From the colour the field shows.
    const QColor chosen = QColorDialog::getColor(PanelColor->palette().color(QPalette::Window), this);
    if (!chosen.isValid())
        return;
    const quint32 value = quint32(chosen.red()) | quint32(chosen.green()) << 8 | quint32(chosen.blue()) << 16;
    edit([value](StyleFields& f) {
        f.colorText = QStringLiteral("#") + ColorToHexText(value);
        f.colorValue = value;
    });
}

void TFontOptionForm::PanelNameClick()
{
    // The list opens on the name shown, so the arrow keys go on from it.
    FontNameComboBox->setCurrentText(PanelName->text());
    FontNameComboBox->show();
    FontNameComboBox->showPopup();
}

void TFontOptionForm::FontNameComboBoxChange()
{
    FontNameComboBox->hide();
    edit([this](StyleFields& f) { f.fontName = FontNameComboBox->currentText(); });
}

void TFontOptionForm::PanelSizeClick()
{
    FontSizeComboBox->setCurrentText(PanelSize->text());
    FontSizeComboBox->show();
    FontSizeComboBox->showPopup();
}

void TFontOptionForm::FontSizeComboBoxChange()
{
    FontSizeComboBox->hide();
    edit([this](StyleFields& f) { f.sizeText = FontSizeComboBox->currentText(); });
}

void TFontOptionForm::CheckBoxDefaultClick()
{
    StyleFields f = m_style.fields();
    f.isDefault = CheckBoxDefault->isChecked();
    StyleFields filled = f;
    try {
        if (f.isDefault)
            LoadDefaultStyleFields(filled, m_store);
        else
            LoadCustomStyleFields(filled, m_store);
    } catch (...) {
        // The style takes the flag the box shows; the default fill keeps what it read before the damage.
        m_style.setFields(f.isDefault ? filled : f);
        throw;
    }
    m_style.setFields(filled);
}

void TFontOptionForm::SaveButtonClick()
{
    {
        // An undo gives the cues their style before, and new cues get it again.
        const EditHistory::Step step(m_history, EditHistory::Kind::Restyle);
        m_style.chooseStyle();
        restyle();
    }
    const StyleFields& f = m_style.fields();
    m_store.WriteStyleChoice(m_style.pair().StyleIsDefault);
    m_store.WriteCurrentStyle(f.colorText, f.fontName, f.sizeText, f.leftText, f.topText);
    close();
}

void TFontOptionForm::restyle()
{
    const RestyleResult result =
        RestyleDocument(m_docs.formatted().text(), m_style.fields().isDefault, m_style.CustomStyleActive(),
                        m_style.pair().StylePrefix1 + m_style.pair().StylePrefix2);
    if (!result.rewrite)
        return;
    m_docs.formatted().replaceText(result.text);
    m_style.setCustomStyleActive(result.customStyleActive);
    // The change's own save drops a failure; this one reports it. The next change of the document
    // writes the file again.
    m_docs.SaveFormattedFile();
}

void TFontOptionForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TFontOptionForm::FormClose()
{
    m_style.chooseStyle();
}

void TFontOptionForm::keyPressEvent(QKeyEvent* event)
{
    // Only Save and the close box end the dialog, so Escape does nothing here.
    if (event->matches(QKeySequence::Cancel))
        return;
    QDialog::keyPressEvent(event);
}

// Enter acts in three places: the left box moves on to the top box, the top box to Save, and
// Save is pressed. The position boxes take digits and dots only.
bool TFontOptionForm::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched != Edit1 && watched != Edit2 && watched != SaveButton) || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == SaveButton) {
        if (enter)
            SaveButton->click();
        return enter;
    }
    if (enter) {
        if (watched == Edit1)
            Edit2->setFocus();
        else
            SaveButton->setFocus();
        return true;
    }
    // Tab and Shift+Tab move the focus on. Other keys that type no character (arrows, Delete)
    // pass, and so do the editing shortcuts that bring in no text; of the typed ones only digits and
    // dots do.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Backspace ||
        key->key() == Qt::Key_Delete || key->text().isEmpty())
        return false;
    for (const QKeySequence::StandardKey shortcut :
         {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Undo,
          QKeySequence::Redo}) {
        if (key->matches(shortcut))
            return false;
    }
    const QChar c = key->text().front();
    return !(c == u'.' || (c >= u'0' && c <= u'9'));
}
