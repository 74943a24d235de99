#pragma once
#include <QDialog>
#include <array>

class AppContext;
class QCheckBox;

// "Répertoire : éléments à imprimer": the 13 elements of the directory print, stored as line 3
// of "Config.OVL". OK stores them (position 14 "O"); "&Abandonner" sets position 14 to "N".
class FrmConfigImpressRepertoire : public QDialog {
    Q_OBJECT
public:
    // For family rows, the photo and the elements 9 to 13 do not apply and are disabled.
    FrmConfigImpressRepertoire(AppContext& ctx, bool families, QWidget* parent = nullptr);

    QCheckBox* check(int index) const { return m_checks[index]; }

    // Shows the window modally; false when it was abandoned.
    static bool choose(AppContext& ctx, bool families, QWidget* parent);

    void done(int result) override;

private:
    AppContext& m_ctx;
    std::array<QCheckBox*, 13> m_checks{};
};
