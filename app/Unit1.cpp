#include "app/Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <utility>

#include "app/ErrorBox.h"
#include "app/HeldHotKeysBox.h"
#include "app/TimelineStrip.h"
#include "app/VideoOpener.h"
#include "app/hotkeys/GlobalHotKeys.h"
#include "capture/CaptureCycle.h"
#include "capture/TickClock.h"
#include "player/MediaPlayer.h"

namespace {
const QStringList HelpText = {
    QStringLiteral(u"                 说 明"),
    QStringLiteral(u"1) 本软件用于视频字幕快速制作(SRT外挂"),
    QStringLiteral(u"   字幕)。"),
    QStringLiteral(u"2) 打开视频文件后，如果字幕文件存在，"),
    QStringLiteral(u"   提示是否进行编辑。如果不编辑，则新"),
    QStringLiteral(u"   建字幕文件并自动保存，同时把相同的"),
    QStringLiteral(u"   字幕文件更新成bak文件。"),
    QStringLiteral(u"3) 在添加字幕时，可随时修改字幕。字幕"),
    QStringLiteral(u"   只有一个字时无法删除，可以先添加别"),
    QStringLiteral(u"   的文字再删除。"),
    QStringLiteral(u"4) 自动保存两个文件: 带字体格式SRT和不"),
    QStringLiteral(u"   带字体格式SRT文件。 "),
    QStringLiteral(u"5) 具有字体设置功能、字幕文件全程自动"),
    QStringLiteral(u"   保存功能、修改已有字幕文件功能。"),
    QStringLiteral(u"6) 制作双语字幕，需把制成的字幕在文本"),
    QStringLiteral(u"   中复制一遍，放在最前或最后。自定义"),
    QStringLiteral(u"   字体需要去掉pos()\\即可，缺省字体不"),
    QStringLiteral(u"   需删除pos()\\。"),
};

QFont pixelFont(const QString& family, int pixels, bool bold = false, bool italic = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

template <typename W>
W* place(W* widget, const char* name, int left, int top, int width = -1, int height = -1)
{
    widget->setObjectName(QString::fromLatin1(name));
    if (width < 0)
        widget->move(left, top);
    else
        widget->setGeometry(left, top, width, height);
    return widget;
}

QLabel* label(QWidget* parent, const char* name, int left, int top, const QString& text, const QFont& font)
{
    auto* l = place(new QLabel(text, parent), name, left, top);
    l->setFont(font);
    l->adjustSize();
    return l;
}

// The installed look-alikes of the title row's fonts run wider than the faces it was laid out
// for: a label there takes the largest size at which it ends where the next one begins.
void shrinkToEndBefore(QLabel* l, int right)
{
    QFont font = l->font();
    while (l->x() + l->sizeHint().width() > right && font.pixelSize() > 1) {
        font.setPixelSize(font.pixelSize() - 1);
        l->setFont(font);
    }
    l->adjustSize();
}

QPushButton* button(QWidget* parent, const char* name, QRect rect, const QString& caption,
                    const QString& hint, const QFont& font)
{
    auto* b = place(new QPushButton(caption, parent), name, rect.x(), rect.y(), rect.width(), rect.height());
    b->setToolTip(hint);
    b->setFont(font);
    return b;
}

QLineEdit* timeBox(QWidget* parent, const char* name, int left)
{
    auto* box = place(new QLineEdit(parent), name, left, 40, 136, 28);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    box->setFont(pixelFont(box->font().family(), 16, true));
    box->setStyleSheet(QStringLiteral("QLineEdit { color: lime; background: black; }"));
    return box;
}

}  // namespace

TForm1::TForm1(MediaPlayer& player, QWidget* videoWidget, GlobalHotKeys* hotKeys,
               const StyleStore& styleStore, AudioModule* audioModule)
    : m_videoWidget(videoWidget),
      m_hotKeys(hotKeys),
      m_app(std::make_unique<CaptureApp>(
          player, hotKeys, styleStore, audioModule,
          WindowServices{this, [this](const QString& message) { reportError(message); },
                         [this](const QString& question) { return askYesNo(question); },
                         [this] { return refreshPositionDisplay(); }, [this](HotKey key) { WMHotKey(key); },
                         [this](const QString& path) { openAnother(path); }}))
{
    setWindowTitle(QStringLiteral("Subwright"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    resize(728, 504);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    createControls();
    m_app->attach(AppControls{CaptureControls{Edit1, Edit2, InputEdit, Label1, Label2, StartTimeButton,
                                              EndTimeButton, ReadingLabel},
                              CueListControls{Panel3, UserRichEdit, InputEdit}, OpenButton, BitBtn1,
                              EditButton, ContinueButton, Panel2, m_timeline});
    Timer1 = m_app->clock().timer();

    // FormCreate: the keys are claimed as the window is created.
    if (m_hotKeys) {
        // Said once: a desktop that cannot give the keys system-wide says so after the claim.
        m_hotKeys->onChange([this] {
            if (m_focusOnlyTold || m_hotKeys->focusOnlyReason().isEmpty())
                return;
            m_focusOnlyTold = true;
            QTimer::singleShot(0, this,
                               [this] { ShowFocusOnlyHotKeysBox(this, m_hotKeys->focusOnlyReason()); });
        });
        const std::vector<HotKey> held = m_hotKeys->claim(this, [this](HotKey key) { WMHotKey(key); });
        // Told once the window is up, over it.
        if (!held.empty())
            QTimer::singleShot(0, this, [this, held] { ShowHeldHotKeysBox(this, held); });
    }
}

TForm1::~TForm1()
{
    FormClose();
}

void TForm1::createControls()
{
    Panel1 = place(new QFrame(this), "Panel1", 0, 0, 728, 504);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    const QString corsiva = QStringLiteral("Monotype Corsiva");
    Label5 =
        label(Panel1, "Label5", 34, 6, QStringLiteral("Cuewright  "), pixelFont(corsiva, 24, true, true));
    Label7 = label(Panel1, "Label7", 106, 16, QStringLiteral(u"快速字幕制作 "),
                   pixelFont(QStringLiteral(u"楷体_GB2312"), 16));
    Label8 = label(Panel1, "Label8", 207, 15, QStringLiteral("V6.0  "), pixelFont(corsiva, 16, false, true));
    Label4 = place(new QLabel(QStringLiteral(u"当前位置：  "), Panel1), "Label4", 419, 12, 75, 16);
    Label4->setFont(pixelFont(font().family(), 15));
    Label1 = label(Panel1, "Label1", 502, 11, QString(), pixelFont(font().family(), 16, true));
    shrinkToEndBefore(Label5, Label7->x());
    shrinkToEndBefore(Label7, Label8->x());
    shrinkToEndBefore(Label8, Label4->x());

    OpenButton = button(Panel1, "OpenButton", {32, 63, 99, 38}, QStringLiteral(u"打开视频[&O]"), QString(),
                        pixelFont(font().family(), 16));
    BitBtn1 =
        button(Panel1, "BitBtn1", {144, 63, 99, 38}, QStringLiteral(u"字体设置[&F]"), QString(), font());
    Label6 = label(Panel1, "Label6", 351, 92, QStringLiteral(u"F9播放   "),
                   pixelFont(QStringLiteral(u"黑体"), 11));
    Label6->setStyleSheet(QStringLiteral("color: black;"));

    Panel2 = place(new QFrame(Panel1), "Panel2", 32, 107, 355, 310);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    if (m_videoWidget) {
        m_videoWidget->setParent(Panel2);
        m_videoWidget->setObjectName(QStringLiteral("WP"));
        m_videoWidget->setGeometry(1, 1, 353, 308);
        m_videoWidget->setFocusPolicy(Qt::NoFocus);
    }
    Label2 = label(Panel1, "Label2", 33, 432, QString(), font());
    // In the free room under the status line.
    m_timeline = place(new TimelineStrip(m_app->player(), m_app->marks(), m_app->documents().cues(), Panel1),
                       "TimelineStrip", 32, 450, 355, 26);

    Edit1 = timeBox(Panel1, "Edit1", 419);
    Edit2 = timeBox(Panel1, "Edit2", 563);
    const QFont buttonFont = pixelFont(font().family(), 16);
    StartTimeButton =
        button(Panel1, "StartTimeButton", {419, 76, 136, 38}, QStringLiteral(u"[F9]本句起始时间"),
               QStringLiteral(u"[F9]键 起始时间"), buttonFont);
    EndTimeButton = button(Panel1, "EndTimeButton", {563, 76, 136, 38}, QStringLiteral(u"[F10]本句终止时间"),
                           QStringLiteral(u"[F10]键 终止时间"), buttonFont);
    InputEdit = place(new QLineEdit(Panel1), "InputEdit", 419, 135, 279, 28);
    InputEdit->setToolTip(QStringLiteral(u"回车结束本句并自动保存"));
    InputEdit->setFont(buttonFont);
    // In the free room between the mark buttons and the cue box; the capture cycle shows it.
    ReadingLabel = place(new QLabel(Panel1), "ReadingLabel", 419, 116, 279, 18);
    ReadingLabel->setFont(pixelFont(font().family(), 13));

    Panel3 = place(new QFrame(Panel1), "Panel3", 419, 172, 282, 260);
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Memo1 = place(new QPlainTextEdit(Panel3), "Memo1", 5, 3, 270, 241);
    Memo1->setPlainText(HelpText.join(u'\n'));
    Memo1->setFont(pixelFont(QStringLiteral(u"楷体_GB2312"), 13));
    Memo1->setFrameStyle(QFrame::NoFrame);
    // Read only, without caret or focus, yet enabled: a disabled box would not scroll to its last lines.
    Memo1->setReadOnly(true);
    Memo1->setTextInteractionFlags(Qt::NoTextInteraction);
    Memo1->setFocusPolicy(Qt::NoFocus);
    QPalette help = Memo1->palette();
    help.setColor(QPalette::Text, Qt::black);
    help.setColor(QPalette::Base, help.color(QPalette::Button));
    Memo1->setPalette(help);

    UserRichEdit = place(new CueListWidget(Panel1), "UserRichEdit", 419, 186, 284, 230);
    UserRichEdit->setToolTip(QStringLiteral(u"修改后自动保存"));
    UserRichEdit->setFont(pixelFont(QStringLiteral(u"宋体"), 16));
    UserRichEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    UserRichEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    UserRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    UserRichEdit->setTabChangesFocus(true);
    UserRichEdit->hide();

    auto* footer = new QLabel(QStringLiteral("Cuewright V6.0"), Panel1);
    Label3 = place(footer, "Label3", 17, 480);
    Label3->setFont(pixelFont(QStringLiteral("MS Serif"), 11));
    Label3->setStyleSheet(QStringLiteral("color: grey;"));
    Label3->adjustSize();

    // These two sit on the window itself, over the panel.
    EditButton = button(this, "EditButton", {419, 434, 136, 38}, QStringLiteral(u"[F7]修改"),
                        QStringLiteral(u"[F7]键 修改"), buttonFont);
    ContinueButton = button(this, "ContinueButton", {563, 434, 136, 38}, QStringLiteral(u"[F8]继续"),
                            QStringLiteral(u"[F8]键 继续"), buttonFont);

    for (QWidget* w : std::initializer_list<QWidget*>{Panel1, Panel2, Panel3, Label1, Label2})
        w->setFocusPolicy(Qt::NoFocus);
    for (QWidget* w : std::initializer_list<QWidget*>{OpenButton, BitBtn1, InputEdit, UserRichEdit,
                                                      EditButton, ContinueButton})
        w->setFocusPolicy(Qt::StrongFocus);
    // The mark buttons never hold the keyboard: what is typed while a cue plays goes to the cue box,
    // and the Space that picks an input method's candidate cannot press a mark again.
    StartTimeButton->setFocusPolicy(Qt::NoFocus);
    EndTimeButton->setFocusPolicy(Qt::NoFocus);
    const QList<QWidget*> tabOrder{OpenButton, BitBtn1, InputEdit, UserRichEdit, EditButton, ContinueButton};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // The position changes at every tick, many times a frame; the screen shows it a video frame
    // at a time at most, so the label is painted along with the frames, or from a timer of its own
    // while no frame comes.
    Label1->setUpdatesEnabled(false);
    // Set at every tick, the text costs no rich-text check, no accessibility event (the caption beside it
    // names it; a screen reader is not told of every change) and no repaint of the panel
    // under it.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAccessibleName(Label4->text().trimmed().chopped(1));
    Label1->setAutoFillBackground(true);
    const QFontMetrics digits(Label1->font());
    m_positionDigitsEven = true;
    for (char16_t d = u'1'; d <= u'9'; ++d)
        m_positionDigitsEven =
            m_positionDigitsEven && digits.horizontalAdvance(QChar(d)) == digits.horizontalAdvance(u'0');
}

void TForm1::WMHotKey(HotKey key)
{
    if (m_app->released())
        return;
    // Also while a dialog holds the keys, where the input watch sees nothing of this window.
    m_app->clock().beforeInput();
    // A composition cancelled with Escape is still held by Qt's ibus context, which commits it at the
    // next move of the focus: with none open in this window's text, the key may move the focus, so it
    // goes. An open one stays as it is: no key here moves the focus away from it.
    const QWidget* focused = QApplication::focusWidget();
    if (!m_app->composing() && (focused == InputEdit || focused == UserRichEdit))
        QGuiApplication::inputMethod()->reset();
    switch (key) {
    case HotKey::F9:
        if (m_app->session().marksOpen())
            StartTimeButton->click();
        break;
    case HotKey::F10:
        if (m_app->session().marksOpen())
            EndTimeButton->click();
        break;
    case HotKey::F7:
        EditButton->click();
        break;
    case HotKey::F8:
        ContinueButton->click();
        break;
    }
}

bool TForm1::refreshPositionDisplay()
{
    m_timeline->follow();
    if (Label1->text() == m_paintedPosition)
        return false;
    m_paintedPosition = Label1->text();
    Label1->setUpdatesEnabled(true);
    // Fixed to the text's size, so the text set at every tick asks no layout pass of its panel.
    Label1->setFixedSize(positionDisplaySize());
    Label1->repaint();
    Label1->setUpdatesEnabled(false);
    return true;
}

QSize TForm1::positionDisplaySize()
{
    // Measuring the text costs more than painting it. Where every digit has one advance, as in the
    // fonts made for figures, a time code's size depends only on where its digits stand.
    QString form = Label1->text();
    for (QChar& c : form)
        c = c.isDigit() ? QChar(u'0') : c;
    if (!m_positionDigitsEven || form != m_positionForm) {
        m_positionForm = form;
        m_positionSize = Label1->sizeHint();
    }
    return m_positionSize;
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        RunReported(this, [this] { FormShow(); });
    }
}

void TForm1::FormShow()
{
    m_app->startRun();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TForm1::FormResize()
{
    // A resize while the window is still being built comes before the video panel exists.
    if (!Panel2 || m_app->released())
        return;
    RunReported(this,
                [this] { m_app->player().setPositionRect(QRect(0, 0, Panel2->width(), Panel2->height())); });
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!m_app->released() &&
        (!typedCueSettled(Leaving::Window) || !filesWrittenOrGivenUp(Leaving::Window))) {
        event->ignore();
        return;
    }
    FormClose();
    QWidget::closeEvent(event);
}

namespace {
// Keeps a Yes/No question open against Escape and the window's close button: Qt would take either for
// No, and a No here moves files to backups.
class AnswerRequired : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    }
};
}  // namespace

bool TForm1::askYesNo(const QString& question)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Subwright"), question,
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::Yes);
    box.installEventFilter(new AnswerRequired(&box));
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

void TForm1::openAnother(const QString& path)
{
    // A later start may hand a video over while a dialog of this window waits for an answer: it opens
    // once that is answered, not in the middle of what the dialog is part of.
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        connect(
            dialog, &QDialog::finished, this,
            [this, path] { QTimer::singleShot(0, this, [this, path] { openAnother(path); }); },
            Qt::SingleShotConnection);
        return;
    }
    if (m_app->released() || !typedCueSettled(Leaving::Video) || !filesWrittenOrGivenUp(Leaving::Video))
        return;
    InputEdit->clear();  // given up, where it was not committed
    if (m_app->session().editing())
        ContinueButton->click();  // back to capture, where the open leaves the window
    m_app->opener().open(path);
}

namespace {
QString leavingQuestion(bool window)
{
    return window ? QStringLiteral(u"关闭前如何处理？") : QStringLiteral(u"打开另一个视频前如何处理？");
}
}  // namespace

// A cue typed and not committed would end with the window or the video: it is committed, given up, or the
// user stays.
bool TForm1::typedCueSettled(Leaving leaving)
{
    const CaptureSession& session = m_app->session();
    if (session.editing() || session.cueText().isEmpty())
        return true;
    const bool window = leaving == Leaving::Window;
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("Subwright"),
        QStringLiteral(u"这一句字幕还没有提交：\n%1\n\n%2").arg(session.cueText(), leavingQuestion(window)),
        QMessageBox::NoButton, this);
    // Committed as Enter would, which needs both marks.
    QPushButton* commit = nullptr;
    if (session.phase() == CapturePhase::Typing) {
        commit = box.addButton(QStringLiteral(u"提交这一句"), QMessageBox::AcceptRole);
        box.setDefaultButton(commit);
    }
    QPushButton* discard = box.addButton(window ? QStringLiteral(u"不提交，退出") : QStringLiteral(u"不提交"),
                                         QMessageBox::DestructiveRole);
    box.setEscapeButton(box.addButton(QStringLiteral(u"取消"), QMessageBox::RejectRole));
    box.exec();
    if (commit && box.clickedButton() == commit) {
        RunReported(this, [this] { m_app->capture().InputEditKeyDown(Qt::Key_Return); });
        return session.cueText().isEmpty();  // a mark found missing keeps the text, and the window
    }
    return box.clickedButton() == discard;
}

// Every change is written soon after it is made, so this asks only after a save failed: the cues would
// otherwise end with the program, or be emptied for the next video.
bool TForm1::filesWrittenOrGivenUp(Leaving leaving)
{
    const bool window = leaving == Leaving::Window;
    DocumentPair& docs = m_app->documents();
    // The one place the window waits on the disk: what is written now needs no question.
    docs.waitForSaves();
    for (QStringList behind = docs.filesBehind(); !behind.isEmpty(); behind = docs.filesBehind()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Subwright"),
                        QStringLiteral(u"以下字幕文件没有保存最近的修改：\n%1\n\n%2")
                            .arg(behind.join(u'\n'), leavingQuestion(window)),
                        QMessageBox::NoButton, this);
        QPushButton* retry = box.addButton(QStringLiteral(u"重新保存"), QMessageBox::AcceptRole);
        QPushButton* elsewhere = box.addButton(QStringLiteral(u"保存到其他文件夹…"), QMessageBox::ActionRole);
        QPushButton* discard =
            box.addButton(window ? QStringLiteral(u"不保存，退出") : QStringLiteral(u"不保存"),
                          QMessageBox::DestructiveRole);
        box.setEscapeButton(box.addButton(QStringLiteral(u"取消"), QMessageBox::RejectRole));
        box.setDefaultButton(retry);
        box.exec();
        QStringList failures;
        if (box.clickedButton() == retry) {
            failures = docs.saveFilesBehind();
        } else if (box.clickedButton() == elsewhere) {
            const QString folder = QFileDialog::getExistingDirectory(this);
            if (folder.isEmpty())
                continue;
            failures = docs.saveCopiesTo(folder);
            if (failures.isEmpty())
                return true;  // both files are safe in the other folder
        } else {
            return box.clickedButton() == discard;
        }
        if (!failures.isEmpty())
            ShowErrorBox(this, failures.join(u'\n'));
    }
    return true;
}

void TForm1::FormClose()
{
    if (m_app->released())
        return;
    // The player goes first; then the hot keys are given back.
    m_app->release();
    if (m_hotKeys)
        m_hotKeys->release();
}

void TForm1::reportError(const QString& message)
{
    // Shown once the handler that raised it has finished: a box opened in the middle of a commit
    // or an edit would let the hot keys act on documents that are half changed. The reports of
    // one handler make one box.
    if (m_pendingReports.contains(message))
        return;
    m_pendingReports << message;
    if (m_pendingReports.size() == 1)
        QTimer::singleShot(0, this,
                           [this] { ShowErrorBox(this, std::exchange(m_pendingReports, {}).join(u'\n')); });
}
