#include "directory/PeopleScan.h"

#include "common/Cp1252.h"
#include "common/StoreError.h"
#include "directory/MemberFiles.h"
#include "directory/MemberOps.h"
#include "store/AppContext.h"
#include "store/Dates.h"
#include "store/FieldSubset.h"

#include <QFile>
#include <algorithm>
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
    m_names.resize(expected * NameBytes::Width);
    MemberRecord rec;
    const Dates::AgeOn ageOn(c.todayText);
    readRecords(file, MemberRecord::Length, Chunk, [&](const char* records, qsizetype n) {
        for (qsizetype i = 0; i < n; ++i) {
            const char* bytes = records + i * MemberRecord::Length;
            const int number = static_cast<int>(m_people.size()) + 1;
            if (m_names.size() < qsizetype(number) * NameBytes::Width)
                m_names.resize(qsizetype(number) * NameBytes::Width); // grown since counted
            char* name = m_names.data() + qsizetype(number - 1) * NameBytes::Width;
            std::memcpy(name, bytes + at.sex, NameBytes::SexWidth);
            std::memcpy(name + NameBytes::SexWidth, bytes + at.surname, NameBytes::NameWidth);
            std::memcpy(name + NameBytes::SexWidth + NameBytes::NameWidth, bytes + at.firstName,
                        NameBytes::NameWidth);
            Person& p = m_people.emplace_back();
            listed.decode(bytes, rec);
            if (!rec.inUse()) continue;
            MemberMask::blank(rec, mask.hidden(rec, number));
            p.inUse = true;
            p.visible = mask.maySee(number);
            p.former = EstAncien(rec);
            p.manager = rec.ResponsablePastoral;
            if (!rec.Date_de_naissance.isEmpty())
                p.age = static_cast<qint16>(ageOn(rec.Date_de_naissance).value_or(NoAge));
        }
    });
    m_names.truncate(qsizetype(m_people.size()) * NameBytes::Width);
}

void PeopleScan::nameAndSex(int n, QString& name, QString& sex) const {
    const int base = (n - 1) * NameBytes::Width;
    sex = RecordBytes::text(m_names, base, NameBytes::SexWidth);
    m_shown.Nom = RecordBytes::text(m_names, base + NameBytes::SexWidth, NameBytes::NameWidth);
    m_shown.Prenom =
        RecordBytes::text(m_names, base + NameBytes::SexWidth + NameBytes::NameWidth, NameBytes::NameWidth);
    name = NomAffiche(m_shown, NameOrder::SurnameFirst);
}

namespace {

// The display name of the stored name bytes, as the places of its characters in Unicode order:
// the surname, and a space and the first name when there is one, trailing spaces dropped.
struct NamePlaces {
    unsigned char places[NameBytes::Width];
    int size = 0;
    explicit NamePlaces(const char* bytes) {
        const char* surname = bytes + NameBytes::SexWidth;
        const char* first = surname + NameBytes::NameWidth;
        const auto width = [](const char* p) {
            int w = NameBytes::NameWidth;
            while (w > 0 && p[w - 1] == ' ')
                --w;
            return w;
        };
        const int s = width(surname), f = width(first);
        for (int i = 0; i < s; ++i)
            places[size++] = Cp1252::order(static_cast<unsigned char>(surname[i]));
        if (f == 0) return;
        places[size++] = Cp1252::order(' ');
        for (int i = 0; i < f; ++i)
            places[size++] = Cp1252::order(static_cast<unsigned char>(first[i]));
    }
};

} // namespace

quint64 PeopleScan::nameKey(int n) const {
    const NamePlaces name(m_names.constData() + qsizetype(n - 1) * NameBytes::Width);
    quint64 key = 0;
    for (int i = 0; i < 8; ++i)
        key = key << 8 | (i < name.size ? name.places[i] : 0);
    return key;
}

bool PeopleScan::nameLess(int a, int b) const {
    const NamePlaces x(m_names.constData() + qsizetype(a - 1) * NameBytes::Width);
    const NamePlaces y(m_names.constData() + qsizetype(b - 1) * NameBytes::Width);
    return std::lexicographical_compare(x.places, x.places + x.size, y.places, y.places + y.size);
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
