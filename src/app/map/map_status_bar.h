#pragma once
// The grey status bar below the map with its three labels: the pointer's
// map position, its real position (metres or latitude and longitude) and
// the selection.

#include <QWidget>

class QLabel;

namespace brv {

class MapStatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 20;

    explicit MapStatusBar(QWidget* parent = nullptr);

    QLabel* mapLabel() const { return xy_; }
    QLabel* realLabel() const { return xym_; }
    QLabel* selectionLabel() const { return sel_; }

private:
    QLabel* xy_ = nullptr;
    QLabel* xym_ = nullptr;
    QLabel* sel_ = nullptr;
};

}  // namespace brv
