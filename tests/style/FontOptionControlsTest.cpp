/*
 * Drives the font settings dialog through real key presses and mouse clicks and checks focus,
 * stored values and the style given to new cues. Each interactive test passes a lambda to
 * withDialog, which runs it inside the dialog's own event loop and closes the dialog if it is
 * still open. What holds only while the dialog is up must therefore be read in the lambda, and
 * what closing or saving causes is checked after it. The colour dialog opens a further modal loop,
 * so its answer has to be prepared before the key or click that opens it.
 */
#include "FontOptionFixture.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

// The keyboard, the layout and the colour choice of the font settings dialog, each as a user meets them.

namespace {

// Adds keyboard helpers and the expected Tab orders to the shared fixture. The chains copy
// pointers out of the form, which works because the base class builds the form first.
class FontOptionControlsTest : public FontOptionFixture {
protected:
    // Keys reach a control as a user's would only once the dialog is the active window; the bound
    // only keeps a broken test from hanging on a busy machine.
    static constexpr int ActivationDeadlineMs = 60000;

    // Looks a control up by object name, so that tables can name their controls as plain text. An
    // unknown name is recorded as a failure together with that name.
    QWidget* control(const char* name) const
    {
        auto* widget = form.findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Where a key typed now goes.
    QString focusName() const
    {
        return form.focusWidget() ? form.focusWidget()->objectName() : QStringLiteral("none");
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sends the key to whichever control has the focus at that moment, so successive presses
        // follow the focus as it moves. Some control must have the focus before the call.
        QTest::keyClick(form.focusWidget(), key, modifiers);
    }

    void type(const QString& text) { QTest::keyClicks(form.focusWidget(), text); }

    // The saved colour is empty after startup and is written by a save of either kind. The
    // srtDefault value could not tell the two apart, since startup already stores 1 there.
    bool saved() const { return !value("srtFontColor").isEmpty(); }

    // The custom fields take the focus only while they are enabled.
    const QList<QWidget*> defaultChain{form.CheckBoxDefault, form.SaveButton};
    // Listed in Tab order, with the last entry leading back to the first. The Save button comes
    // before the custom fields, not after them.
    const QList<QWidget*> customChain{form.CheckBoxDefault, form.SaveButton, form.PanelColor, form.Edit1,
                                      form.Edit2,           form.PanelName,  form.PanelSize};
};

TEST_F(FontOptionControlsTest, TabAndShiftTabFollowTheChainFromEveryControl)
{
    withDialog([&] {
        // A failed ASSERT leaves only this lambda. withDialog then closes the dialog, and the
        // checks after it still run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form, ActivationDeadlineMs));
        // The default style has to come first: the dialog opens on it, and one click on the box
        // then unlocks the custom fields for the second round.
        for (const bool custom : {false, true}) {
            if (custom)
                chooseCustom();
            const QList<QWidget*>& chain = custom ? customChain : defaultChain;
            const qsizetype n = chain.size();
            for (qsizetype i = 0; i < n; ++i) {
                SCOPED_TRACE(chain[i]->objectName().toStdString());
                chain[i]->setFocus();
                press(Qt::Key_Tab);
                // The remainder wraps the end of the chain: in the custom chain of 7, Tab from
                // index 6 gives 7 % 7 = 0, the check box.
                EXPECT_EQ(focusName(), chain[(i + 1) % n]->objectName());
                chain[i]->setFocus();
                // Qt reports Shift+Tab as the separate key Backtab, with the Shift modifier still
                // set.
                press(Qt::Key_Backtab, Qt::ShiftModifier);
                // Adding n keeps the index from going negative: from index 0 of 7 it is (0 + 7 -
                // 1) % 7 = 6, where 0 - 1 would leave -1.
                EXPECT_EQ(focusName(), chain[(i + n - 1) % n]->objectName());
            }
        }
        EXPECT_TRUE(form.isVisible());
    });
    EXPECT_FALSE(saved());
}

// Keys alone: Tab into the left box (which selects its text), "1", Tab, "2", Enter, Enter.
TEST_F(FontOptionControlsTest, PositionsTypedWithTabBetweenThemAreStoredAsTyped)
{
    withDialog([&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form, ActivationDeadlineMs));
        chooseCustom();
        form.PanelColor->setFocus();
        // Both boxes already hold a number, 190 and 270. Tab has to select the old text for the
        // typed digit to replace it; otherwise the left box would end as something like 1901.
        press(Qt::Key_Tab);
        type(QStringLiteral("1"));
        press(Qt::Key_Tab);
        type(QStringLiteral("2"));
        EXPECT_EQ(form.Edit1->text(), QStringLiteral("1"));
        EXPECT_EQ(form.Edit2->text(), QStringLiteral("2"));
        // The first Enter only moves from the second box to the Save button; the second one
        // presses it.
        press(Qt::Key_Return);
        EXPECT_EQ(focusName(), QStringLiteral("SaveButton"));
        press(Qt::Key_Return);
    });
    EXPECT_EQ(value("srtFontPosL"), QStringLiteral("1"));
    EXPECT_EQ(value("srtFontPosU"), QStringLiteral("2"));
}

TEST_F(FontOptionControlsTest, EnterPressesSaveOnlyOnTheSaveButton)
{
    struct Case {
        bool custom;
        const char* control;
        const char* focusAfter;  // nullptr: Enter saves and closes the dialog
    };
    const Case cases[] = {
        {false, "CheckBoxDefault", "CheckBoxDefault"},
        {false, "SaveButton", nullptr},
        {true, "CheckBoxDefault", "CheckBoxDefault"},
        {true, "PanelColor", "PanelColor"},
        {true, "Edit1", "Edit2"},
        {true, "Edit2", "SaveButton"},
        {true, "PanelName", "PanelName"},
        {true, "PanelSize", "PanelSize"},
        {true, "SaveButton", nullptr},
    };
    // A cue in the document makes an unwanted restyle visible as a change of its text.
    commit(1, QStringLiteral("One"));
    const QString before = docs.formatted().text();
    // The nine cases run once with the main Enter key and once with the keypad's, which Qt reports
    // as a different key.
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.control) + (c.custom ? " custom" : " default") +
                         (enter == Qt::Key_Enter ? " keypad" : ""));
            // Visibility and focus are copied out while the dialog is up. After withDialog returns
            // it is closed in every case, so reading them then would prove nothing.
            bool open = false;
            QString focus;
            withDialog([&] {
                ASSERT_TRUE(QTest::qWaitForWindowActive(&form, ActivationDeadlineMs));
                if (c.custom)
                    chooseCustom();
                control(c.control)->setFocus();
                press(enter, enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
                open = form.isVisible();
                focus = focusName();
            });
            EXPECT_EQ(open, c.focusAfter != nullptr);
            EXPECT_EQ(saved(), c.focusAfter == nullptr);
            if (c.focusAfter) {
                EXPECT_EQ(focus, QString::fromLatin1(c.focusAfter));
                EXPECT_EQ(docs.formatted().text(), before);
            }
            // The next case starts from a store that was never saved to and the default style.
            style.setCustomStyleActive(false);
            docs.formatted().replaceText(before);
            // The file has to go before startUp runs. With a stored choice still in it, startup
            // would not count as a first run and the saved values would stay.
            QFile::remove(configPath());
            startUp();
        }
    }
}

// The dialog ends only by Save or by its close box; Escape leaves it open. The close box
// gives new cues the style the fields show and restyles and stores nothing.
TEST_F(FontOptionControlsTest, EscapeLeavesTheDialogOpenAndTheCloseBoxStoresNothing)
{
    commit(1, QStringLiteral("One"));
    const QString before = docs.formatted().text();
    bool closedByBox = false;
    withDialog([&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form, ActivationDeadlineMs));
        chooseCustom();
        for (QWidget* widget : customChain) {
            SCOPED_TRACE(widget->objectName().toStdString());
            widget->setFocus();
            press(Qt::Key_Escape);
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(focusName(), widget->objectName());
        }
        // The pair changes when the dialog closes, not when the box is cleared, so it still holds
        // the default's empty mark here.
        EXPECT_EQ(style.pair().StyleIsDefault, QString()) << "the dialog has not closed yet";
        // What the window system sends when the close box is clicked.
        QCloseEvent close;
        // The event goes to the native window behind the dialog, the way a real close request
        // arrives. sendEvent delivers it before returning, so the next line can already read the
        // result.
        QCoreApplication::sendEvent(form.windowHandle(), &close);
        closedByBox = !form.isVisible();
    });
    EXPECT_TRUE(closedByBox);
    // Closing by the box splits the two states: the pair for new cues is now custom, while the
    // flag and the stored choice still say default.
    EXPECT_EQ(style.pair().StyleIsDefault, QStringLiteral("0"));
    EXPECT_EQ(style.pair().StylePrefix1, QStringLiteral("<font color=#FFFFFF>"));
    EXPECT_EQ(docs.formatted().text(), before);
    EXPECT_FALSE(style.CustomStyleActive());
    EXPECT_FALSE(saved());
    EXPECT_EQ(value("srtDefault"), QStringLiteral("1"));
    commit(2, QStringLiteral("Two"));
    // A cue takes four lines, so the text of cue 1 is at index 2 and that of cue 2 at index 6.
    // With the flag off, a new cue still ends in the default style's closing bold tag, even behind
    // a custom prefix.
    EXPECT_TRUE(docs.formatted().lines()[6].endsWith(QStringLiteral("Two</b>"))) << "the flag is still off";
}

// Gives an empty string for a widget that is no label, button or line edit, so containers and
// combo boxes match the empty text in their rows.
QString textOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    return QString();
}

// A dialog as created, before its first showing fills it.
TEST_F(FontOptionControlsTest, ControlsHaveTheirTextsAndPlaces)
{
    CurrentStyle freshStyle;
    // This dialog is never shown. Its position boxes therefore still hold 190 and 270, while a
    // dialog opened on the default style shows them empty.
    TFontOptionForm fresh{freshStyle, store, docs, history, [](const QString&) {}, nullptr};
    EXPECT_EQ(fresh.objectName(), QStringLiteral("FontOptionForm"));
    EXPECT_EQ(fresh.windowTitle(), QStringLiteral(u"字体设置"));
    EXPECT_EQ(fresh.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(fresh.font().pixelSize(), 11);
    // 387 x 312 outside, less the frame and the title bar.
    EXPECT_EQ(fresh.minimumSize(), QSize(379, 285));
    // Equal minimum and maximum sizes fix the size of the dialog.
    EXPECT_EQ(fresh.maximumSize(), QSize(379, 285));
    const Qt::WindowFlags buttons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                    Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint;
    // Masking with all four button hints proves that the close button is there and that the other
    // three are not.
    EXPECT_EQ(fresh.windowFlags() & buttons, Qt::WindowCloseButtonHint);
    EXPECT_TRUE(fresh.CheckBoxDefault->isChecked());

    struct Row {
        const char* name;
        const char* parent;
        QRect place;  // a label's width and height follow its text, so only its corner counts
        const char16_t* text;
    };
    const Row rows[] = {
        {"CheckBoxDefault", "FontOptionForm", {136, 16, 51, 17}, u"缺省"},
        {"Panel2", "FontOptionForm", {40, 32, 297, 193}, u""},
        {"Label7", "Panel2", {49, 26, 0, 0}, u"字体颜色："},
        {"PanelColor", "Panel2", {128, 19, 123, 28}, u""},
        {"Label8", "Panel2", {49, 66, 0, 0}, u"字体名称："},
        {"PanelName", "Panel2", {128, 59, 123, 28}, u""},
        {"FontNameComboBox", "PanelName", {0, 5, 123, 19}, u""},
        {"Label9", "Panel2", {49, 108, 0, 0}, u"字体大小："},
        {"PanelSize", "Panel2", {128, 101, 123, 28}, u""},
        {"FontSizeComboBox", "PanelSize", {0, 2, 123, 19}, u""},
        {"Label10", "Panel2", {49, 149, 0, 0}, u"字幕位置："},
        {"PanelPos", "Panel2", {128, 141, 123, 28}, u""},
        {"Panel5", "PanelPos", {0, 0, 123, 28}, u""},
        {"Label11", "Panel5", {2, 7, 0, 0}, u"左:"},
        {"Edit1", "Panel5", {20, 3, 34, 21}, u"190"},
        {"Label12", "Panel5", {66, 7, 0, 0}, u"上:"},
        {"Edit2", "Panel5", {84, 3, 34, 21}, u"270"},
        {"SaveButton", "FontOptionForm", {145, 227, 75, 25}, u"保存[&S]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto* widget = fresh.findChild<QWidget*>(QString::fromLatin1(row.name));
        // Unlike an ASSERT inside a withDialog lambda, this one ends the whole test, before the
        // pointer is used.
        ASSERT_NE(widget, nullptr);
        ASSERT_NE(widget->parentWidget(), nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(row.parent));
        // A width of 0 in the table marks a row where only the corner is compared.
        if (row.place.width() > 0)
            EXPECT_EQ(widget->geometry(), row.place);
        else
            EXPECT_EQ(widget->pos(), row.place.topLeft());
        EXPECT_EQ(textOf(widget), QString::fromUtf16(row.text));
    }
    EXPECT_FALSE(fresh.FontNameComboBox->isEditable());
    EXPECT_FALSE(fresh.FontSizeComboBox->isEditable());
    // isHidden is asked because the dialog itself was never shown: isVisible would be false for
    // every child, hidden on purpose or not.
    EXPECT_TRUE(fresh.FontNameComboBox->isHidden());
    EXPECT_TRUE(fresh.FontSizeComboBox->isHidden());
}

// Answers the next colour dialog: notes the colour it starts from, then picks `chosen`
// (an invalid colour cancels).
class ColorDialogAnswer {
public:
    // Must be created before the action that opens the dialog, because that action does not return
    // until the dialog is closed. The timer keeps firing inside the dialog's event loop and
    // answers from there.
    explicit ColorDialogAnswer(QColor chosen)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, chosen] {
            // Until the colour dialog is up, the active modal widget is another one or none; the
            // cast then gives null and the next tick tries again.
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_poll.stop();
            // Read before the new colour is set, which would overwrite it.
            startedFrom = dialog->currentColor();
            if (chosen.isValid()) {
                dialog->setCurrentColor(chosen);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        m_poll.start(5);
    }

    // Stays invalid until a colour dialog has been answered, so it also shows whether one opened
    // at all.
    QColor startedFrom;

private:
    QTimer m_poll;
};

// Every control works from the keyboard: the fields open their choice with Space, F4 or Alt+Down and show
// a focus frame; Ctrl+A selects in the position boxes.
TEST_F(FontOptionControlsTest, TheKeyboardReachesAndWorksEveryControl)
{
    withDialog([&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form, ActivationDeadlineMs));
        chooseCustom();
        for (ClickPanel* field : {form.PanelColor, form.PanelName, form.PanelSize}) {
            SCOPED_TRACE(field->objectName().toStdString());
            form.CheckBoxDefault->setFocus();
            // The focus is on the check box here, so this picture shows the field without its
            // frame.
            const QImage unfocused = field->grab().toImage();
            field->setFocus();
            EXPECT_NE(field->grab().toImage(), unfocused) << "no focus shown";
        }

        // 18, 52 and 86 are 12, 34 and 56 in hexadecimal, hence the text #123456.
        const QColor chosen(18, 52, 86);
        ColorDialogAnswer answer(chosen);
        form.PanelColor->setFocus();
        press(Qt::Key_Space);
        EXPECT_EQ(form.PanelColor->text(), QStringLiteral("#123456"));

        for (const auto& [field, list] : {std::pair{form.PanelName, form.FontNameComboBox},
                                          std::pair{form.PanelSize, form.FontSizeComboBox}}) {
            SCOPED_TRACE(field->objectName().toStdString());
            for (const auto& [key, modifiers] :
                 {std::pair{Qt::Key_F4, Qt::KeyboardModifiers()},
                  std::pair{Qt::Key_Down, Qt::KeyboardModifiers(Qt::AltModifier)}}) {
                // The open list took the keyboard in the previous round, so the field needs the
                // focus back before the second key is tried.
                field->setFocus();
                press(key, modifiers);
                ASSERT_TRUE(QTest::qWaitFor([&] { return list->view()->isVisible(); }, ActivationDeadlineMs));
                // The list opens on what the field shows, where it holds it.
                if (list->findText(field->text()) >= 0) {
                    // Checked only when the list holds the text, since the name field may show a
                    // font that is not installed here.
                    EXPECT_EQ(list->currentText(), field->text());
                }
                // Down moves one row on from the current entry. For sizes, 18 is at index 17, so
                // the first round picks index 18, which is 19, and the second round picks 20.
                const int next = list->currentIndex() + 1;
                QTest::keyClick(list->view(), Qt::Key_Down);
                QTest::keyClick(list->view(), Qt::Key_Return);
                EXPECT_EQ(field->text(), list->itemText(next));
                EXPECT_TRUE(list->isHidden());
            }
        }

        for (QLineEdit* box : {form.Edit1, form.Edit2}) {
            SCOPED_TRACE(box->objectName().toStdString());
            box->setFocus();
            box->setText(QStringLiteral("12.5"));
            // With nothing selected beforehand, a selection found below can only come from Ctrl+A.
            box->deselect();
            press(Qt::Key_A, Qt::ControlModifier);
            EXPECT_EQ(box->selectedText(), QStringLiteral("12.5"));
            // The digit replaces the selected text; without a selection it would be added to 12.5.
            type(QStringLiteral("7"));
            EXPECT_EQ(box->text(), QStringLiteral("7"));
        }
    });
}

TEST_F(FontOptionControlsTest, ChosenColourBecomesColourTextAndValue)
{
    struct Case {
        QColor chosen;
        const char* text;
        quint32 value;  // red in the lowest byte
    };
    // The last row has three different channels, so any swap shows: 1, 2 and 171 give the text
    // #0102AB but the value 0xAB0201, with red lowest.
    const Case cases[] = {
        {QColor(255, 0, 0), "#FF0000", 0x0000FFu},   {QColor(0, 0, 0), "#000000", 0u},
        {QColor(0, 255, 0), "#00FF00", 0x00FF00u},   {QColor(0, 0, 255), "#0000FF", 0xFF0000u},
        {QColor(255, 128, 0), "#FF8000", 0x0080FFu}, {QColor(1, 2, 171), "#0102AB", 0xAB0201u},
    };
    withDialog([&] {
        chooseCustom();
        // The colour dialog starts at the colour the field shows.
        form.PanelColor->setText(QString());
        // The text was just emptied, so the start colour can only come from the field's
        // background.
        QColor last = form.PanelColor->palette().color(QPalette::Window);
        ASSERT_NE(last, QColor(Qt::black)) << "the custom style's colour should tell the start apart";
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            ColorDialogAnswer answer(c.chosen);
            QTest::mouseClick(form.PanelColor, Qt::LeftButton);
            EXPECT_EQ(answer.startedFrom, last);
            EXPECT_EQ(form.PanelColor->text(), QString::fromLatin1(c.text));
            EXPECT_EQ(style.fields().colorValue, c.value);
            EXPECT_EQ(form.PanelColor->palette().color(QPalette::Window), c.chosen);
            // Each dialog has to start at the colour picked in the one before.
            last = c.chosen;
        }
        ColorDialogAnswer cancel{QColor()};
        QTest::mouseClick(form.PanelColor, Qt::LeftButton);
        // Without this check the two below would also pass if no dialog had opened, since they
        // expect nothing to change.
        EXPECT_TRUE(cancel.startedFrom.isValid()) << "the colour dialog did not open";
        EXPECT_EQ(form.PanelColor->text(), QString::fromLatin1(std::end(cases)[-1].text));
        EXPECT_EQ(style.fields().colorValue, std::end(cases)[-1].value);
    });
    // Checked after closing, which is when the field's text goes into the prefix for new cues. The
    // cancelled dialog left the last chosen colour in place.
    EXPECT_EQ(style.pair().StylePrefix1, QStringLiteral("<font color=#0102AB>"));
}

}  // namespace
