#include "style/CurrentStyle.h"

#include "style/KeptStyle.h"
#include "style/StyleFromDocument.h"
#include "style/StyleStore.h"

void CurrentStyle::setFields(const StyleFields& fields)
{
    m_fields = fields;
    if (m_fieldsListener)
        m_fieldsListener();
}

void CurrentStyle::setDefaultPair()
{
    m_pair.setDefault();
}

// Leaves StyleIsDefault alone, so followDocument() can renew the pair without touching that mark;
// chooseStyle() sets both.
void CurrentStyle::choosePair()
{
    if (m_fields.isDefault)
        m_pair.setDefault();
    else
        BuildCustomPrefixPair(m_pair, m_fields);
}

void CurrentStyle::chooseStyle()
{
    choosePair();
    m_pair.StyleIsDefault = m_fields.isDefault ? QStringLiteral("1") : QStringLiteral("0");
}

void CurrentStyle::StyleStartup(const QString& firstCueLine, const StyleStore& store)
{
    if (store.ReadStyleValue(QStringLiteral("srtDefault")).isEmpty())
        store.WriteFirstRunDefaults();
    LoadStyleFromDocument(firstCueLine, store);
}

void CurrentStyle::LoadStyleFromDocument(const QString& firstCueLine, const StyleStore& store)
{
    // A new file that started with the kept style has no cue to read it from yet: the fields hold it.
    if (firstCueLine.isEmpty() && m_customStyleActive && KeepStyle(store))
        return;
    // Filled on a copy, so a damaged colour still leaves the fields read before it in place.
    StyleFields loaded = m_fields;
    try {
        ReadDocumentStyle(firstCueLine, m_customStyleActive, loaded, store);
    } catch (...) {
        setFields(loaded);
        throw;
    }
    setFields(loaded);
}

void CurrentStyle::followDocument(const QString& firstCueLine, const StyleStore& store)
{
    LoadStyleFromDocument(firstCueLine, store);
    choosePair();
}

void CurrentStyle::StartNewFiles(const StyleStore& store)
{
    m_customStyleActive = false;
    if (!KeepStyle(store))
        return;
    StyleFields kept = m_fields;
    if (LoadSavedCustomStyle(kept, store)) {
        m_customStyleActive = true;
    } else {
        LoadDefaultStyleFields(kept, store);
        kept.isDefault = true;
    }
    setFields(kept);
    choosePair();
}
