#pragma once
#include "export/ExportOptions.h"

#include <QDialog>
#include <array>

class AppContext;
class QCheckBox;
class QRadioButton;

// The member export options: which members (all, an association's, heads of household only,
// former members) and which columns. OK stores them in the options text; "&Abandonner" (Esc)
// only sets position 22 to "N".
class FrmConfigurationExportation : public QDialog {
    Q_OBJECT
public:
    // For a selection the members are chosen already: the four options and the first two boxes
    // are disabled.
    FrmConfigurationExportation(AppContext& ctx, const QString& options, bool forSelection,
                                QWidget* parent = nullptr);

    QRadioButton* option(int index) const { return m_options[index]; }
    QCheckBox* check(int index) const { return m_checks[index]; }
    // The options text as the window leaves it.
    QString options() const { return m_result.text(); }

    // Shows the window modally on `options`; false (position 22 "N") when abandoned.
    static bool choose(AppContext& ctx, QString& options, bool forSelection, QWidget* parent);

    void done(int result) override;

private:
    void showForm();
    ExportOptions::Form form() const;

    AppContext& m_ctx;
    ExportOptions m_result;
    bool m_forSelection;
    std::array<QRadioButton*, 4> m_options{};
    std::array<QCheckBox*, 18> m_checks{};
};
