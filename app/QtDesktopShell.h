// The desktop as Qt reaches it: QMessageBox and QDesktopServices.
#pragma once

#include "DesktopShell.h"

namespace kestrin {

class QtDesktopShell : public DesktopShell {
public:
    void ShowMessage(QWidget* parent, const QString& caption, const QString& text,
                     QMessageBox::Icon icon) override;
    bool OpenInBrowser(const QUrl& url) override;
};

}  // namespace kestrin
