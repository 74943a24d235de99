#pragma once
#include "directory/DirectoryRows.h"
#include "directory/DirectorySearch.h"
#include "printing/OutputFiles.h"
#include "ui/IconeSexeAge.h"

#include <QWidget>
#include <functional>

class AppContext;
class Navigator;
class ListControl;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

// The directory: lists of persons built by the searches and filters of DirectorySearch, whose
// rows the user ticks to act on them. Each list operation replaces the list and the caption.
class Voir_Repertoire : public QWidget {
    Q_OBJECT
public:
    // A double click, Enter or a click on a name shows the member card; "Ajouter" and "Modifier"
    // ask the member editor; groups and pastoral managers are chosen in the pickers.
    Voir_Repertoire(AppContext& ctx, Navigator& navigator, QWidget* parent = nullptr);

    ListControl* list() const { return m_list; }

    // The list operations, as their buttons run them.
    void rechercher();
    void listByGroup();
    void listByTypeAndCategory();
    void listByEvent();
    void listByAge();
    void listBySituation();
    // An entry of the category menu: `code` as "<M1905>", "<RAUC>"…, `caption` the entry's.
    void listCategory(const QString& code, const QString& caption);

    // The member numbers of the ticked rows, in list order.
    std::vector<int> selection() const;
    // "Leur envoyer un mail": the address of each ticked person (or of his head of household)
    // handed to Maris Mails or to the mail program, as the church's option says.
    void envoyerMail();
    // Rows refreshed from the member file (activation, a change made elsewhere).
    void refreshRows();

    // The selection frame's buttons: print (the directory print of the ticked persons), export
    // (their member lines into a new file of the output folder), labels.
    void imprimerSelection();
    void exporterSelection();
    void etiquettes();
    // The system's "open" on an exported file (tests open nothing).
    void setOpenFile(OutputFiles::OpenDocument open) { m_openFile = std::move(open); }
    // A text export is shown selected in its folder.
    void setShowFile(OutputFiles::OpenDocument show) { m_showFile = std::move(show); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildTab0(QWidget* tab);
    void buildTab1(QWidget* tab);
    void buildTab2(QWidget* tab);
    void buildTab3(QWidget* tab);
    void buildTab4(QWidget* tab);
    void showCategoryMenu();
    void typeOrCategoryChanged();
    void eventTypeChanged();
    void tabChanged(int tab);

    // The common frame of every list operation: `find` runs on one scan of the member file.
    void lister(const QString& caption,
                const std::function<std::vector<int>(const DirectorySearch::Scan&)>& find);
    void putRow(int row, const DirectoryRows::Row& r);
    void setUpColumns();
    void sizeColumns();
    void selectionChanged();
    void currentRowChanged();
    DirectoryRows::Options displayOptions() const;
    bool withFormers() const;

    AppContext& m_ctx;
    Navigator& m_nav;
    DirectorySearch::ScanCache m_scans; // the last scan, kept while the member file is unchanged
    bool m_listed = false;              // a list operation has run: an empty list is a finding
    IconeSexeAge m_icons;
    ListControl* m_list = nullptr;
    QTabWidget* m_tabs = nullptr;
    QCheckBox* m_notes = nullptr;
    QCheckBox* m_formers = nullptr;
    QCheckBox* m_groups = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_modify = nullptr;
    QLineEdit* m_search = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_category = nullptr;
    QLabel* m_infoTab1 = nullptr;
    QComboBox* m_eventType = nullptr;
    QComboBox* m_eventInfo = nullptr;
    QComboBox* m_yearMin = nullptr;
    QComboBox* m_yearMax = nullptr;
    QComboBox* m_ageMin = nullptr;
    QComboBox* m_ageMax = nullptr;
    QCheckBox* m_male = nullptr;
    QCheckBox* m_female = nullptr;
    QComboBox* m_situation = nullptr;
    QGroupBox* m_frame = nullptr;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_selectNone = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_labels = nullptr;
    OutputFiles::OpenDocument m_openFile = OutputFiles::openWithSystem;
    OutputFiles::OpenDocument m_showFile = OutputFiles::showInFileManager;
};
