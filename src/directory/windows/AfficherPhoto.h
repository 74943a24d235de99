#pragma once
#include <QString>

class AppContext;
class QLabel;

// Shows a person's photo in the label, fitted into a square of `sizeTwips` with its proportions
// kept; the label is resized to the fitted box. False (label emptied, square size) when the
// person has no photo or it cannot be read.
bool AfficherPhoto(QLabel* box, AppContext& ctx, int member, int sizeTwips);

// The same for any picture file (a photo being chosen).
bool AfficherImage(QLabel* box, const QString& path, int sizeTwips);
