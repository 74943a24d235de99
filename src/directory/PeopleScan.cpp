#include "directory/PeopleScan.h"

#include "directory/MemberFiles.h"
#include "directory/MemberOps.h"
#include "store/AppContext.h"
#include "store/Dates.h"
#include "store/FieldSubset.h"

#include <memory>

namespace {

// What the lists test, and what the masking rules read (`Confidentialite` only when they do).
QStringList listedFields(bool confidentiality) {
    QStringList names{QStringLiteral("Actif"),
                      QStringLiteral("Date_de_naissance"),
                      QStringLiteral("Est_Membre"),
                      QStringLiteral("Date_Sortie"),
                      QStringLiteral("Particip_Entree"),
                      QStringLiteral("Particip_Sortie"),
                      QStringLiteral("ResponsablePastoral")};
    if (confidentiality) names << QStringLiteral("Confidentialite");
    return names;
}

const FieldSubset<MemberRecord>& shownFields() {
    static const FieldSubset<MemberRecord> subset(
        {QStringLiteral("Sexe"), QStringLiteral("Nom"), QStringLiteral("Prenom")});
    return subset;
}

} // namespace

PeopleScan::PeopleScan(AppContext& c) : ctx(c), mask(c) {
    c.files.OuvrirFichier(Slot::Members);
    m_bytes = c.files.readAll(Slot::Members);
    c.files.close(Slot::Members);
    const FieldSubset<MemberRecord> listed(listedFields(mask.readsConfidentiality()));
    const qsizetype n = m_bytes.size() / MemberRecord::Length;
    m_people.resize(n);
    MemberRecord rec;
    for (qsizetype i = 0; i < n; ++i) {
        const int number = static_cast<int>(i + 1);
        listed.decode(m_bytes.constData() + i * MemberRecord::Length, rec);
        Person& p = m_people[i];
        if (!rec.inUse()) continue;
        MemberMask::blank(rec, mask.hidden(rec, number));
        p.inUse = true;
        p.visible = mask.maySee(number);
        p.former = EstAncien(rec);
        p.manager = rec.ResponsablePastoral;
        if (!rec.Date_de_naissance.isEmpty())
            p.age = static_cast<qint16>(Dates::age(rec.Date_de_naissance, c.todayText).value_or(NoAge));
    }
}

void PeopleScan::nameAndSex(int n, QString& name, QString& sex) const {
    shownFields().decode(m_bytes.constData() + qsizetype(n - 1) * MemberRecord::Length, m_shown);
    name = NomAffiche(m_shown, NameOrder::SurnameFirst);
    sex = m_shown.Sexe;
}

QString PeopleScan::name(int n) const {
    QString name, sex;
    nameAndSex(n, name, sex);
    return name;
}

std::function<OnePerson(int)> onePerson(AppContext& ctx) {
    auto mask = std::make_shared<MemberMask>(ctx);
    return [&ctx, mask](int member) {
        OnePerson p;
        MemberFiles files(ctx);
        if (member < 1 || member > files.count()) return p;
        p.stored = files.read(member);
        if (!p.stored.inUse()) return p;
        p.exists = true;
        p.visible = mask->maySee(member);
        p.shown = mask->mask(p.stored, member);
        return p;
    };
}
