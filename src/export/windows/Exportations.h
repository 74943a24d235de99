#pragma once
#include "export/ExportData.h"
#include "printing/OutputFiles.h"

#include <QDialog>

class AppContext;
class ListControl;
class QLabel;
class QRadioButton;

// The export window: one of the five data sets of the data folder into a new file of the output
// folder, in ".txt" or ".csv" as the program setting says.
class Exportations : public QDialog {
    Q_OBJECT
public:
    explicit Exportations(AppContext& ctx, QWidget* parent = nullptr);

    ListControl* list() const { return m_list; }
    QRadioButton* format(int index) const { return m_format[index]; }
    QLabel* fileLabel() const { return m_file; }
    // The file the selected row goes to.
    const QString& path() const { return m_path; }

    // OK: the selected data set written (the member options asked first for row 0), then the
    // offer to open the file; the next export of the row goes to the next free name.
    void OK();

    // The system's "open" (tests open nothing).
    void setOpenFile(OutputFiles::OpenDocument open) { m_open = std::move(open); }
    // A text export is shown selected in its folder.
    void setShowFile(OutputFiles::OpenDocument show) { m_show = std::move(show); }

private:
    void formatChosen(bool csv);
    void rowChanged();
    ExportData::DataSet selectedSet() const;

    AppContext& m_ctx;
    QRadioButton* m_format[2];
    ListControl* m_list;
    QLabel* m_file;
    QString m_path;
    OutputFiles::OpenDocument m_open = OutputFiles::openWithSystem;
    OutputFiles::OpenDocument m_show = OutputFiles::showInFileManager;
};

// The export windows as the rest of the program reaches them.
class WindowHost;
namespace ExportWindows {
// The menu item "Exporter en fichiers au format txt ou csv".
void install(AppContext& ctx, WindowHost& host);
// The member export options window (`Navigator::chooseExportOptions`).
bool chooseOptions(AppContext& ctx, QString& options, bool forSelection, QWidget* parent);
} // namespace ExportWindows
