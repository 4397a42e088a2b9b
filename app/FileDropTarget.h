// Makes a whole window a target for files dropped from a file manager: on its
// editors, its buttons and its preview alike (the preview would otherwise
// open a dropped file itself). The files reach the window as a
// DropFilesEvent once the drop has finished.
#pragma once

#include <QObject>

class QWidget;

namespace kestrin {

class FileDropTarget : public QObject {
    Q_OBJECT

public:
    explicit FileDropTarget(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsFileDragOnWindow(QObject* watched, QEvent* event) const;

    QWidget& window_;
};

}  // namespace kestrin
