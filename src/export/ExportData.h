#pragma once
#include "export/ExportOptions.h"
#include "printing/OutputFiles.h"

#include <QString>
#include <functional>
#include <vector>

class AppContext;
class ExportFile;

// The export of the data folder's five data sets to text files: their rows in the export
// window, their file names in the output folder, their contents, and the offer to open the file.
namespace ExportData {

enum class DataSet { Members, Groups, Sheets, Events, Contacts };

struct Row {
    DataSet set;
    QString shown; // the window's first column
    QString base;  // the file's base name
};
// The five rows in the window's order; the personal directory's base name carries the user number.
std::vector<Row> rows(AppContext& ctx);

// The export format, character 2 of the options text: "C" csv, anything else text.
bool csvFormat(const AppContext& ctx);
void setCsvFormat(AppContext& ctx, bool csv);
QString extension(bool csv);

// Where the next export of a data set goes: output folder + base name, made unique.
QString nextPath(AppContext& ctx, DataSet set);

// Writes a data set, header line first, as the logged-in user may see it. Returns the number of
// items written (the header not counted).
int write(AppContext& ctx, DataSet set, const ExportOptions& options, ExportFile& file);

// Writes a data set into a file: a new file only (`replace` false: an existing file is refused),
// or replacing the file once the whole new one is written (`replace` true). A file that could not
// be written completely is removed, and `error` says why. `lines` gets the item count.
bool writeFile(AppContext& ctx, DataSet set, const ExportOptions& options, const QString& path, bool csv,
               bool replace, QString* error = nullptr, int* lines = nullptr);

// The member lines of chosen persons (the directory's selection), in the order given, under the
// member header, written to a file as `writeFile` does. No selection option applies.
bool writeMembers(AppContext& ctx, const ExportOptions& options, const std::vector<int>& members,
                  const QString& path, bool csv, bool replace, QString* error = nullptr,
                  int* lines = nullptr);

// ProposerOuvertureExport: in csv, catalogue text 420 asks whether to open the file (`open`); in
// text, catalogue text 433 whether to show it selected in its folder (`show`).
void ProposerOuvertureExport(AppContext& ctx, const QString& path,
                             const OutputFiles::OpenDocument& open = OutputFiles::openWithSystem,
                             const OutputFiles::OpenDocument& show = OutputFiles::showInFileManager);

} // namespace ExportData
