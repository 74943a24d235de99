#pragma once
#include <QString>
#include <optional>

// Lengths handed to the print engine are texts: a number with "." as decimal point followed by
// "cm" or "mm" ("1.5cm", ".45cm", "5.cm", "27mm"). The engine works in twips (1/1440 inch).
namespace Distance {

constexpr double TwipsPerCm = 1440.0 / 2.54;

// The length in twips; nullopt when the text is not a distance.
std::optional<double> toTwips(const QString& text);

// Like toTwips, with 0 for a text that is not a distance.
double twipsOr0(const QString& text);

// Twips to centimetres.
inline double cm(double twips) {
    return twips / TwipsPerCm;
}
inline double twipsFromCm(double cm) {
    return cm * TwipsPerCm;
}

// A number written as the old Format(x, "##.##") wrote it, with a point: at most two decimals,
// no leading zero, the point always shown ("3.2", ".5", "10.").
QString formatHashes(double value);

} // namespace Distance
