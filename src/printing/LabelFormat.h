#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

class AppContext;

// "F_ETIQUT.OVL" (slot 61): the sheet of adhesive labels, one record; only record 1 is used.
// Sizes in millimetres.
struct LabelFormatRecord {
    static constexpr int Length = 86;
    static constexpr const char* LayoutName = "LabelFormatRecord";

    QString Text_Reference;
    // Width, height, left margin, top margin, horizontal gap, vertical gap.
    std::array<double, 6> Taille_Etiquette{};
    // Labels per row, labels per column, font size in points, first label to print.
    std::array<qint16, 4> Donnees_etiquettes_entieres{};
    QByteArray raw;

    double width() const { return Taille_Etiquette[0]; }
    double height() const { return Taille_Etiquette[1]; }
    double leftMargin() const { return Taille_Etiquette[2]; }
    double topMargin() const { return Taille_Etiquette[3]; }
    double horizontalGap() const { return Taille_Etiquette[4]; }
    double verticalGap() const { return Taille_Etiquette[5]; }
    int perRow() const { return Donnees_etiquettes_entieres[0]; }
    int perColumn() const { return Donnees_etiquettes_entieres[1]; }
    int fontSize() const { return Donnees_etiquettes_entieres[2]; }
    int firstLabel() const { return Donnees_etiquettes_entieres[3]; }
    int perPage() const { return perRow() * perColumn(); }

    template <class V> void visit(V& v) {
        v.text("Text_Reference", Text_Reference, 30);
        for (int i = 0; i < 6; ++i)
            v.real("Taille_Etiquette", Taille_Etiquette[i], i);
        for (int i = 0; i < 4; ++i)
            v.int16("Donnees_etiquettes_entieres", Donnees_etiquettes_entieres[i], i);
    }
};

namespace LabelFormats {

// The sheet used when none is stored: 3 by 8 labels of 64 by 33.9 mm.
LabelFormatRecord defaults();

// The fields of the format window as typed: six sizes, then four whole numbers.
struct Typed {
    QString reference;
    std::array<QString, 6> sizes;
    std::array<QString, 4> numbers;
};
Typed typed(const LabelFormatRecord& format);

// The checks of the window's OK, in order. `field` is the field to put the focus on (0 to 5 the
// sizes, 6 to 9 the whole numbers); `message` the catalogue message to show, or 0 with `text`.
struct Refusal {
    int field = -1;
    int message = 0;
    QString text;
};
// On success `format` gets the values (sizes as their absolute value) and the result is empty.
std::optional<Refusal> check(const Typed& typed, LabelFormatRecord* format);

// The rules on the values themselves (steps 3 to 6 of the checks).
std::optional<Refusal> rules(const LabelFormatRecord& format);

// Whether a format can be printed: the same rules as the window's.
bool usable(const LabelFormatRecord& format);

// Record 1, or the defaults when the file holds none or holds one that cannot work.
LabelFormatRecord read(AppContext& ctx);
void write(AppContext& ctx, const LabelFormatRecord& format);

// "##0.0" with the decimal comma, and a typed number read with either comma or point.
QString sizeText(double mm);
std::optional<double> readSize(const QString& text);

} // namespace LabelFormats
