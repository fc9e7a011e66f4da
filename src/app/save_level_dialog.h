#pragma once

#include "core/frontend.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QLabel;

namespace quaderon {

// Where and how a level from the editor is saved: folder, file name, title, author, limit, comments,
// with the level shown beside. The name is checked before the dialog closes.
class SaveLevelDialog : public QDialog {
public:
    // loadText gives the texts of the current language; ask answers a yes/no question (1 = yes).
    SaveLevelDialog(std::function<std::string(int)> loadText, std::function<int(const std::string&)> ask,
                    QWidget* parent = nullptr);

    // Fills the fields from the request; on OK writes them back. False when cancelled.
    bool Run(LevelSaveRequest& request);

    // The name as it will be written: ".xsb" added to a name without a dot. Empty when the name is not
    // acceptable (empty, with a "*", or another extension than .xsb, .xsc, .xsx).
    static QString CheckedFileName(const QString& name);

private:
    bool Accept();

    std::function<std::string(int)> loadText_;
    std::function<int(const std::string&)> ask_;
    QLineEdit* folder_;
    QLineEdit* fileName_;
    QLineEdit* title_;
    QLineEdit* author_;
    QLineEdit* limit_;
    QPlainTextEdit* comments_;
    QLabel* picture_;
};

} // namespace quaderon
