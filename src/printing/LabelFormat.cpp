/*
 * Handles the label-sheet format: its default, its texts for editing, its validation and its
 * single stored record. typed writes a record as texts with decimal commas. check parses such
 * texts back into a record and then applies rules, the sheet-fit checks that every stored record
 * must also pass. read falls back to defaults when the slot is empty or its record fails usable.
 * Sizes are millimetres checked against a 215 × 302 sheet.
 */
#include "printing/LabelFormat.h"

#include "store/AppContext.h"
#include "store/FileTable.h"

#include <cmath>

namespace LabelFormats {

namespace {

constexpr int MsgNotNumeric = 200;
constexpr int MsgFontSize = 124;
constexpr int MsgWidth = 125;
constexpr int MsgHeight = 126;
constexpr int MsgOffTheSheet = 127;
constexpr double SheetWidth = 215.0;
constexpr double SheetHeight = 302.0;

} // namespace

LabelFormatRecord defaults() {
    LabelFormatRecord f;
    f.Text_Reference = QStringLiteral("AVERY L7159");
    f.Taille_Etiquette = {64.0, 33.9, 6.3, 13.7, 2.7, 0.0};
    f.Donnees_etiquettes_entieres = {3, 8, 11, 1};
    return f;
}

QString sizeText(double mm) {
    // One decimal with a comma: 33.9 gives "33,9". readSize accepts either a comma or a point.
    return QString::number(mm, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

std::optional<double> readSize(const QString& text) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

Typed typed(const LabelFormatRecord& f) {
    Typed t;
    t.reference = f.Text_Reference;
    for (int i = 0; i < 6; ++i)
        t.sizes[i] = sizeText(f.Taille_Etiquette[i]);
    for (int i = 0; i < 4; ++i)
        t.numbers[i] = QString::number(f.Donnees_etiquettes_entieres[i]);
    return t;
}

std::optional<Refusal> check(const Typed& typed, LabelFormatRecord* out) {
    // Starting from *out keeps any record fields that are not typed. *out is written only when
    // every check passes, so a refused entry leaves it unchanged.
    LabelFormatRecord f = out ? *out : LabelFormatRecord{};
    f.Text_Reference = typed.reference.left(30);
    for (int i = 0; i < 6; ++i) {
        const auto v = readSize(typed.sizes[i]);
        // A Refusal's first number is the field at fault: 0–5 for the sizes, 6–9 for the numbers,
        // and -1 for none in particular.
        if (!v) return Refusal{i, MsgNotNumeric, {}};
        // A negative size is stored as its absolute value.
        f.Taille_Etiquette[i] = std::fabs(*v);
    }
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int v = typed.numbers[i].trimmed().toInt(&ok);
        // Values outside the qint16 range are refused before the cast.
        if (!ok || v < -32768 || v > 32767) return Refusal{6 + i, MsgNotNumeric, {}};
        f.Donnees_etiquettes_entieres[i] = static_cast<qint16>(v);
    }
    if (auto refusal = rules(f)) return refusal;
    if (out) *out = f;
    return std::nullopt;
}

std::optional<Refusal> rules(const LabelFormatRecord& f) {
    if (f.fontSize() < 8 || f.fontSize() > 12) return Refusal{8, MsgFontSize, {}};
    if (f.width() < 60) return Refusal{0, MsgWidth, {}};
    if (f.height() < 30) return Refusal{1, MsgHeight, {}};
    // A sheet needs at least one label each way; no label may leave it.
    const int across = f.perRow(), down = f.perColumn();
    if (across < 1) return Refusal{6, MsgOffTheSheet, {}};
    if (down < 1) return Refusal{7, MsgOffTheSheet, {}};
    // With n labels in a row there are n − 1 gaps between them, and the margin is counted once on
    // the near side.
    if (f.leftMargin() + f.width() * across + f.horizontalGap() * (across - 1) > SheetWidth ||
        f.topMargin() + f.height() * down + f.verticalGap() * (down - 1) > SheetHeight)
        return Refusal{-1, MsgOffTheSheet, {}};
    if (f.firstLabel() < 1 || f.firstLabel() > f.perPage()) {
        // Message code 0 means the text given here is shown instead.
        return Refusal{
            9, 0,
            QStringLiteral("Le n° de la première étiquette imprimée doit être compris entre 1 et ") +
                QString::number(f.perPage())};
    }
    return std::nullopt;
}

bool usable(const LabelFormatRecord& format) {
    // A size read from the file may be negative or not finite, which check never stores.
    for (double v : format.Taille_Etiquette) {
        if (!std::isfinite(v) || v < 0) return false;
    }
    return !rules(format);
}

LabelFormatRecord read(AppContext& ctx) {
    OpenedSlot opened(ctx.files, Slot::LabelFormats);
    // Only record 1 is used; an empty slot gives the defaults.
    if (ctx.files.count(Slot::LabelFormats) < 1) return defaults();
    const auto f = ctx.files.read<LabelFormatRecord>(Slot::LabelFormats, 1);
    return usable(f) ? f : defaults();
}

void write(AppContext& ctx, const LabelFormatRecord& format) {
    OpenedSlot opened(ctx.files, Slot::LabelFormats);
    // The record is written as given, without rules. An unusable one is replaced by the defaults
    // at the next read.
    ctx.files.write(Slot::LabelFormats, 1, format);
}

} // namespace LabelFormats
