#include "directory/PeopleScan.h"

#include "common/Cp1252.h"
#include "common/StoreError.h"
#include "directory/MemberFiles.h"
#include "directory/MemberOps.h"
#include "store/AppContext.h"
#include "store/Dates.h"
#include "store/FieldSubset.h"
#include "store/FileTable.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>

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

// Records read at a time: a buffer that stays in the processor's caches.
constexpr int Chunk = 256;
// Below this many persons the scan is not worth a second thread.
constexpr qint64 HalvedFrom = 4096;

} // namespace

PeopleScan::PeopleScan(AppContext& c) : ctx(c), mask(c) {
    const FieldSubset<MemberRecord> listed(listedFields(mask.readsConfidentiality()));
    const NameBytes& at = nameBytes();
    OpenedSlot opened(c.files, Slot::Members);
    const QString path = c.files.path(Slot::Members);
    if (!QFile(path).open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("Le fichier « %1 » ne peut pas être lu.").arg(path));
    const qint64 count = QFileInfo(path).size() / MemberRecord::Length;
    m_people.resize(static_cast<size_t>(count));
    m_names.resize(count * NameBytes::Width);
    const Dates::AgeOn ageOn(c.todayText);
    char* names = m_names.data();
    // Each part of the file into its own persons: nothing shared is written.
    const auto scan = [&](qint64 first, qint64 last) {
        MemberRecord rec;
        return readRecordRange(path, MemberRecord::Length, first, last, Chunk,
                               [&](qint64 from, const char* records, qsizetype n) {
            for (qsizetype i = 0; i < n; ++i) {
                const char* bytes = records + i * MemberRecord::Length;
                const qint64 index = from + i;
                char* name = names + index * NameBytes::Width;
                std::memcpy(name, bytes + at.sex, NameBytes::SexWidth);
                std::memcpy(name + NameBytes::SexWidth, bytes + at.surname, NameBytes::NameWidth);
                std::memcpy(name + NameBytes::SexWidth + NameBytes::NameWidth, bytes + at.firstName,
                            NameBytes::NameWidth);
                Person& p = m_people[static_cast<size_t>(index)];
                listed.decode(bytes, rec);
                if (!rec.inUse()) continue;
                const int number = static_cast<int>(index) + 1;
                MemberMask::blank(rec, mask.hidden(rec, number));
                p.inUse = true;
                p.visible = mask.maySee(number);
                p.former = EstAncien(rec);
                p.manager = rec.ResponsablePastoral;
                if (!rec.Date_de_naissance.isEmpty())
                    p.age = static_cast<qint16>(ageOn(rec.Date_de_naissance).value_or(NoAge));
            }
        });
    };
    // A large file in two halves, the second on a thread of its own: the lists that scan every
    // person fill in about half the time on two processors.
    const qint64 half = count >= HalvedFrom ? count / 2 : count;
    qint64 secondHalf = 0;
    std::exception_ptr failed;
    std::thread second;
    if (half < count) {
        second = std::thread([&] {
            try {
                secondHalf = scan(half, count);
            } catch (...) {
                failed = std::current_exception();
            }
        });
    }
    qint64 read = 0;
    try {
        read = scan(0, half);
    } catch (...) {
        if (second.joinable()) second.join();
        throw;
    }
    if (second.joinable()) second.join();
    if (failed) std::rethrow_exception(failed);
    if (read == half) {
        read += secondHalf;
        // Persons another copy added meanwhile, now that nothing else writes here.
        const qint64 now = QFileInfo(path).size() / MemberRecord::Length;
        if (read == count && now > count) {
            m_people.resize(static_cast<size_t>(now));
            m_names.resize(now * NameBytes::Width);
            names = m_names.data();
            read += scan(count, now);
        }
    }
    // A file cut meanwhile: the persons read in full, from the first.
    m_people.resize(static_cast<size_t>(read));
    m_names.truncate(read * NameBytes::Width);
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

// The display name of the stored name bytes, as the places of its characters in Unicode order
// (`Cp1252::orderTable`): the surname, and a space and the first name when there is one, trailing
// spaces dropped; at most `limit` characters.
struct NamePlaces {
    unsigned char places[NameBytes::Width];
    int size = 0;
    NamePlaces(const char* bytes, int limit) {
        const unsigned char* order = Cp1252::orderTable();
        const char* surname = bytes + NameBytes::SexWidth;
        const char* first = surname + NameBytes::NameWidth;
        // Trailing spaces dropped eight at a time first: names are mostly padding.
        const auto width = [](const char* p) {
            static constexpr char Spaces[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
            int w = NameBytes::NameWidth;
            while (w > 0 && p[w - 1] == ' ' && w % 8 != 0)
                --w;
            while (w >= 8 && std::memcmp(p + w - 8, Spaces, 8) == 0)
                w -= 8;
            while (w > 0 && p[w - 1] == ' ')
                --w;
            return w;
        };
        const auto add = [&](const char* p, int w) {
            for (int i = 0; i < w && size < limit; ++i)
                places[size++] = order[static_cast<unsigned char>(p[i])];
        };
        add(surname, width(surname));
        if (size >= limit) return;
        const int f = width(first);
        if (f == 0) return;
        add(" ", 1);
        add(first, f);
    }
};

} // namespace

quint64 PeopleScan::nameKey(int n) const {
    const NamePlaces name(m_names.constData() + qsizetype(n - 1) * NameBytes::Width, 8);
    quint64 key = 0;
    for (int i = 0; i < 8; ++i)
        key = key << 8 | (i < name.size ? name.places[i] : 0);
    return key;
}

bool PeopleScan::nameLess(int a, int b) const {
    const NamePlaces x(m_names.constData() + qsizetype(a - 1) * NameBytes::Width, NameBytes::Width);
    const NamePlaces y(m_names.constData() + qsizetype(b - 1) * NameBytes::Width, NameBytes::Width);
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
