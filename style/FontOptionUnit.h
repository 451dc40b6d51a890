#pragma once

#include <QDialog>
#include <QLabel>

#include "style/StylePrefix.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class StyleStore;
class SubtitleDocuments;
struct CaptureState;

// A panel that acts on a mouse click, the way the dialog's colour, name and size fields do.
class ClickPanel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The font settings dialog. It holds the style fields in its controls and the style pair
// that new cues get. One dialog object serves the whole run; every showing refills it. It ends
// only by Save or by its close box.
class TFontOptionForm : public QDialog {
    Q_OBJECT

public:
    TFontOptionForm(const StyleStore& store, SubtitleDocuments& docs, CaptureState& state, QWidget* parent);

    StylePair& pair() { return m_pair; }
    StyleFields fields() const;
    void setFields(const StyleFields& fields);

    // First-run defaults into the store, then the style of the (still empty) document into the fields.
    void StyleStartup();
    // The fields from the formatted document's first cue or the stored defaults; may clear CustomStyleActive.
    void LoadStyleFromDocument();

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
    QLineEdit* Edit1;  // left
    QLineEdit* Edit2;  // top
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
    void setColor(const QString& text, quint32 value);
    void restyle();

    const StyleStore& m_store;
    SubtitleDocuments& m_docs;
    CaptureState& m_state;
    StylePair m_pair;
    quint32 m_colorValue = 0;
    QColor m_lastChosenColor = Qt::black;
};
