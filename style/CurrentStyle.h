#pragma once

#include <QStringList>
#include <functional>

#include "style/StylePrefix.h"

class StyleStore;

// The style new cues get: the style fields, which the font settings dialog shows and edits, and
// the prefix pair put before each new cue text. One for the run; the commit, in-place editing,
// restyling and the preview read it.
class CurrentStyle {
public:
    const StyleFields& fields() const { return m_fields; }
    // Every setting reaches the listener, changed or not: the dialog then shows the fields as they are.
    void setFields(const StyleFields& fields);
    void setFieldsListener(std::function<void()> listener) { m_fieldsListener = std::move(listener); }

    const StylePair& pair() const { return m_pair; }
    void setDefaultPair();
    // The pair the default flag chooses (the custom one built from the fields), and StyleIsDefault
    // with it: what each close of the settings dialog leaves.
    void chooseStyle();

    // The formatted document carries the custom prefix.
    bool CustomStyleActive() const { return m_customStyleActive; }
    void setCustomStyleActive(bool active) { m_customStyleActive = active; }

    // What new cues get and what the formatted document carries, as an undo brings it back. The fields
    // are the dialog's working copy, read again from the document at each opening.
    struct Kept {
        StylePair pair;
        bool customStyleActive = false;
        bool operator==(const Kept&) const = default;
    };
    Kept kept() const { return {m_pair, m_customStyleActive}; }
    void restore(const Kept& kept)
    {
        m_pair = kept.pair;
        m_customStyleActive = kept.customStyleActive;
    }

    // First-run defaults into the store, then the style of the (still empty) document into the fields.
    void StyleStartup(const QString& firstCueLine, const StyleStore& store);
    // The fields from the formatted document's first cue line or the stored defaults; may clear
    // CustomStyleActive. A damaged colour throws ConversionError; the fields read before it are set.
    void LoadStyleFromDocument(const QString& firstCueLine, const StyleStore& store);
    // That, and the pair follows: the document's custom pair, or else the default pair.
    void followDocument(const QString& firstCueLine, const StyleStore& store);
    // New files start: they carry no custom style, unless the user chose to keep the style saved
    // last, which then becomes the fields, the pair and the files' style. A damaged stored colour
    // throws ConversionError and leaves the files without the custom style.
    void StartNewFiles(const StyleStore& store);

private:
    void choosePair();

    // As the dialog starts: the default style, with the place a custom style starts from.
    StyleFields m_fields{{}, 0, {}, {}, CustomLeftText, CustomTopText, true};
    StylePair m_pair;
    bool m_customStyleActive = false;
    std::function<void()> m_fieldsListener;
};
