#pragma once
#include <QString>

// A fixed text of "O"/"N" characters, one per option (lines of "Config.OVL", rights...), read
// over its defaults: a short or damaged text keeps the default wherever it says nothing readable.
class OptionFlags {
public:
    OptionFlags(const QString& defaults, const QString& text) : m_text(defaults) {
        for (qsizetype i = 0; i < m_text.size() && i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('O') || text.at(i) == QLatin1Char('N')) m_text[i] = text.at(i);
        }
    }

    // Position from 1.
    bool on(int position) const { return m_text.at(position - 1) == QLatin1Char('O'); }
    void set(int position, bool value) { m_text[position - 1] = value ? QLatin1Char('O') : QLatin1Char('N'); }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};
