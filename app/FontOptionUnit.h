#pragma once

#include <QDialog>
#include <QLabel>

#include "common/Errors.h"
#include "style/StylePrefix.h"

class CurrentStyle;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class StyleStore;
class DocumentPair;
class EditHistory;

// A panel that acts on a mouse click, the way the dialog's colour, name and size fields do.
class ClickPanel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // Space, F4 and Alt+Down do what a click does, so the dialog works without a mouse (Enter stays
    // the dialog's own).
    void keyPressEvent(QKeyEvent* event) override;
    // With the keyboard, the panel shows a focus frame.
    void paintEvent(QPaintEvent* event) override;
};

// The font settings dialog: it shows the current style's fields and edits them, and its close sets
// the pair that new cues get. One dialog object serves the whole run; every showing reloads the
// style. It ends only by Save or by its close box. Its errors go to `report`, which shows them.
class TFontOptionForm : public QDialog {
    Q_OBJECT

public:
    // The style outlives the dialog. A save that restyles the cues is a step of the history.
    TFontOptionForm(CurrentStyle& style, const StyleStore& store, DocumentPair& docs, EditHistory& history,
                    ErrorReport report, QWidget* parent);
    ~TFontOptionForm() override;

    void PanelColorClick();
    void PanelNameClick();
    void FontNameComboBoxChange();
    void PanelSizeClick();
    void FontSizeComboBoxChange();
    void CheckBoxDefaultClick();
    void SaveButtonClick();

    QCheckBox* CheckBoxDefault;
    QFrame* Panel2;  // the custom fields
    ClickPanel* PanelColor;
    ClickPanel* PanelName;
    QComboBox* FontNameComboBox;
    ClickPanel* PanelSize;
    QComboBox* FontSizeComboBox;
    QLineEdit* Edit1;  // left of the custom position
    QLineEdit* Edit2;  // top of the custom position
    QPushButton* SaveButton;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void FormShow();
    void FormClose();
    void showStyle();
    void edit(const std::function<void(StyleFields&)>& change);
    void restyle();

    CurrentStyle& m_style;
    const StyleStore& m_store;
    DocumentPair& m_docs;
    EditHistory& m_history;
    ErrorReport m_report;
    bool m_editing = false;  // a field is being edited in the dialog itself
};
