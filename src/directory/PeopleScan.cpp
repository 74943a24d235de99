#include "directory/PeopleScan.h"

#include "common/StoreError.h"
#include "directory/MemberFiles.h"
#include "directory/MemberOps.h"
#include "store/AppContext.h"
#include "store/Dates.h"
#include "store/FieldSubset.h"

#include <QFile>
#include <cstring>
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

// Where `Sexe`, `Nom` and `Prenom` lie in a record; kept in that order, one after another.
struct NameBytes {
    int sex = 0, surname = 0, firstName = 0;
    static constexpr int SexWidth = 1, NameWidth = 25, Width = SexWidth + 2 * NameWidth;
};
const NameBytes& nameBytes() {
    static const NameBytes at = [] {
        NameBytes b;
        for (const FieldDef& f : layoutOf<MemberRecord>().fields()) {
            if (f.name == QLatin1String("Sexe")) b.sex = f.offset;
            if (f.name == QLatin1String("Nom")) b.surname = f.offset;
            if (f.name == QLatin1String("Prenom")) b.firstName = f.offset;
        }
        return b;
    }();
    return at;
}

// The whole records of the file, `chunk` at most at a time from one buffer.
template <class F> void readRecords(QFile& f, int length, int chunk, const F& each) {
    QByteArray buffer(qsizetype(length) * chunk, Qt::Uninitialized);
    qsizetype held = 0; // bytes of a record cut by the last read
    for (;;) {
        const qint64 got = f.read(buffer.data() + held, buffer.size() - held);
        if (got <= 0) break;
        held += got;
        const qsizetype whole = held / length;
        if (whole > 0) each(buffer.constData(), whole);
        held -= whole * length;
        if (held > 0) std::memmove(buffer.data(), buffer.constData() + whole * length, held);
    }
}

// Records read at a time: a buffer that stays in the processor's caches.
constexpr int Chunk = 256;

} // namespace

PeopleScan::PeopleScan(AppContext& c) : ctx(c), mask(c) {
    const FieldSubset<MemberRecord> listed(listedFields(mask.readsConfidentiality()));
    const NameBytes& at = nameBytes();
    OpenedSlot opened(c.files, Slot::Members);
    const qint64 expected = c.files.count(Slot::Members);
    QFile file(c.files.path(Slot::Members));
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("Le fichier « %1 » ne peut pas être lu.").arg(file.fileName()));
    m_people.reserve(expected);
    m_names.reserve(expected * NameBytes::Width);
    MemberRecord rec;
    readRecords(file, MemberRecord::Length, Chunk, [&](const char* records, qsizetype n) {
        for (qsizetype i = 0; i < n; ++i) {
            const char* bytes = records + i * MemberRecord::Length;
            m_names.append(bytes + at.sex, NameBytes::SexWidth);
            m_names.append(bytes + at.surname, NameBytes::NameWidth);
            m_names.append(bytes + at.firstName, NameBytes::NameWidth);
            const int number = static_cast<int>(m_people.size()) + 1;
            Person& p = m_people.emplace_back();
            listed.decode(bytes, rec);
            if (!rec.inUse()) continue;
            MemberMask::blank(rec, mask.hidden(rec, number));
            p.inUse = true;
            p.visible = mask.maySee(number);
            p.former = EstAncien(rec);
            p.manager = rec.ResponsablePastoral;
            if (!rec.Date_de_naissance.isEmpty())
                p.age = static_cast<qint16>(Dates::age(rec.Date_de_naissance, c.todayText).value_or(NoAge));
        }
    });
}

void PeopleScan::nameAndSex(int n, QString& name, QString& sex) const {
    const int base = (n - 1) * NameBytes::Width;
    sex = RecordBytes::text(m_names, base, NameBytes::SexWidth);
    m_shown.Nom = RecordBytes::text(m_names, base + NameBytes::SexWidth, NameBytes::NameWidth);
    m_shown.Prenom =
        RecordBytes::text(m_names, base + NameBytes::SexWidth + NameBytes::NameWidth, NameBytes::NameWidth);
    name = NomAffiche(m_shown, NameOrder::SurnameFirst);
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
