/*
 * Maps data-file names to the record layouts that decode them. `add` compiles each whole-name
 * pattern once, without regard to case, and `find` tries the entries in the order they were added,
 * answering the first match's layout or null when none matches.
 */
#include "store/LayoutRegistry.h"

#include "store/ChurchRecord.h"
#include "store/GroupTypeRecord.h"
#include "store/MemberCategoryRecord.h"
#include "store/SettingsRecord.h"
#include "store/UserRecord.h"

void LayoutRegistry::add(const QString& namePattern, const RecordLayout& layout) {
    m_entries.emplace_back(QRegularExpression(QRegularExpression::anchoredPattern(namePattern),
                                              QRegularExpression::CaseInsensitiveOption),
                           &layout);
}

// A name that matches several patterns gets the layout of the one added first.
const RecordLayout* LayoutRegistry::find(const QString& fileName) const {
    for (const auto& [re, layout] : m_entries) {
        if (re.match(fileName).hasMatch()) return layout;
    }
    return nullptr;
}

void registerCoreLayouts(LayoutRegistry& r) {
    r.add(QStringLiteral("Utilisat11\\.OVL"), layoutOf<UserRecord>());
    r.add(QStringLiteral("Associations 5\\.OVL"), layoutOf<ChurchRecord>());
    r.add(QStringLiteral("Donnees\\.OVL"), layoutOf<SettingsRecord>());
    r.add(QStringLiteral("CatMembr\\.OVL"), layoutOf<MemberCategoryRecord>());
    // "TypGroup1.OVL" through "TypGroup9.OVL" share one layout, while "TypGroup10.OVL" matches
    // nothing because the pattern must cover the whole name.
    r.add(QStringLiteral("TypGroup[1-9]\\.OVL"), layoutOf<GroupTypeRecord>());
}
