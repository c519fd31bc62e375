#pragma once
// The About box (template 103): the maker line, the version, the web address and OK. It has no
// close box; OK and Escape end it.

#include <QDialog>

namespace pendrel::qt {

class CAbout : public QDialog {
public:
    explicit CAbout(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace pendrel::qt
