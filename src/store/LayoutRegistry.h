#pragma once
#include "store/RecordLayout.h"

#include <QRegularExpression>
#include <QString>
#include <vector>

// Which layout decodes which file of a data folder, for tools that read any file by its name.
class LayoutRegistry {
public:
    // `namePattern` is a whole-name regular expression, matched without regard to case.
    void add(const QString& namePattern, const RecordLayout& layout);
    const RecordLayout* find(const QString& fileName) const;

    const std::vector<std::pair<QRegularExpression, const RecordLayout*>>& entries() const { return m_entries; }

private:
    std::vector<std::pair<QRegularExpression, const RecordLayout*>> m_entries;
};

// The layouts of the core records.
void registerCoreLayouts(LayoutRegistry& registry);
