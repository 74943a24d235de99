#pragma once
#include "directory/DirectoryImport.h"
#include "ui/BarProgress.h"

#include <QWidget>
#include <functional>

class AppContext;
class ListControl;
class QComboBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// "Importer un fichier de membres": a text file of another program, its columns matched with the
// directory's fields (each correspondence can be changed), its persons as they will be stored,
// and the chosen rows imported as new members.
class Frm_Import_Tiers : public QWidget {
    Q_OBJECT
public:
    explicit Frm_Import_Tiers(AppContext& ctx, QWidget* parent = nullptr);

    // The first activation with an empty list runs the file choice.
    void activation();
    // Cmd_ChoixFichierImport: the file, its correspondences, the list.
    void choisirFichier();
    // Double-click on a field row: the drop-down list over its correspondence.
    void editerCorrespondance(int row);
    // Cmd_MAJ_Liste: the list built again from the file with the current correspondences.
    void mettreAJourListe();
    // Cmd_Importer: the selected rows into the directory.
    void importer();
    // Cmd_EnregistrerRapport: the report shown under the correspondences, into a text file.
    void enregistrerRapport();

    // Runs after an import that added persons (the open lists read the directory again).
    std::function<void()> onImported;

    const DirectoryImport::Mapping& mapping() const { return m_mapping; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setFile(const QString& path);
    void showMapping();
    void setSelectionEnabled(bool on);
    void hideCombo();
    void showReport(const DirectoryImport::Report* report);

    AppContext& m_ctx;
    QString m_path;
    DirectoryImport::Table m_table;
    DirectoryImport::Mapping m_mapping{};
    std::vector<DirectoryImport::Row> m_rows;
    int m_editedRow = -1;
    bool m_activated = false;

    ListControl* m_fields;
    ListControl* m_list;
    QComboBox* m_combo;
    QPlainTextEdit* m_report;
    QProgressBar* m_bar;
    BarProgress m_progress;
    QPushButton* m_choose;
    QPushButton* m_update;
    QPushButton* m_selectAll;
    QPushButton* m_selectNone;
    QPushButton* m_import;
    QPushButton* m_saveReport;
};
