#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QListView;

namespace torvane::gui {

class PackRows;

// The panel of packs, one row per pack with its name and a switch, in the positions the home page
// holds (a refresh keeps those of the packs still there).
class PacksToggles : public QWidget {
    Q_OBJECT
public:
    // Reports that the pack at `index` was switched to `state`.
    using OnToggle = std::function<void(int index, bool state)>;

    explicit PacksToggles(QWidget* parent = nullptr);
    ~PacksToggles() override;

    void setOnToggle(OnToggle onToggle);
    void build(const QStringList& packs, const QList<bool>& activations);

    const QList<bool>& toggleStates() const;
    QListView* list() const { return m_list; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PackRows* m_rows;
    QListView* m_list;
};

} // namespace torvane::gui
