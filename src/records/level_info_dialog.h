#pragma once

#include "records/level_info.h"

#include <QDialog>

#include <functional>

namespace quaderon {

// "Level Info...": the current level's title, author, limit and comment and the player's history, read-only.
class TfrmLevelInfo : public QDialog {
public:
    explicit TfrmLevelInfo(QWidget* parent = nullptr);
    void Show(const LevelInfoTexts& info, const std::function<std::string(int)>& loadText);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace quaderon
