#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace tessivo {

class Canvas;
class CropSection;
class CutoutSection;
class EditorWindow;
class MontageSection;

// The tool panel beside the canvas: an accordion of three sections (crop,
// cut-out, photomontage). Opening a section switches the canvas's mode; the
// sections know no canvas, so the panel passes their choices on to it and
// to the window.
class ToolPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCropBodyHeight = 150;
    static constexpr int kCutoutBodyHeight = 390;
    static constexpr int kMontageBodyHeight = 350;
    static constexpr int kPanelWidth = 350;

    enum class Section { Crop, Cutout, Montage };

    explicit ToolPanel(EditorWindow* window, QWidget* parent = nullptr);

    // Opens a closed section, closes an open one (the canvas keeps its mode).
    void toggleCropSection();
    void toggleCutoutSection();
    void toggleMontageSection();
    void showCutoutSection();

    // The window is going: nothing is passed on to it any more.
    void detachWindow();

    // The open height of a section's body, 0 while it is closed.
    int bodyHeight(Section section) const;
    CropSection* cropSection() const { return _crop; }
    CutoutSection* cutoutSection() const { return _cutout; }
    MontageSection* montageSection() const { return _montage; }
    // The button over a section's body that opens and closes it.
    QToolButton* header(Section section) const {
        return _sections[static_cast<int>(section)].header;
    }

private:
    struct SectionWidgets {
        QToolButton* header = nullptr;
        QWidget* body = nullptr;
        int openHeight = 0;
    };
    void addSection(Section section, QWidget* body, const QString& title, const QString& tooltip,
                    int openHeight);
    void connectCrop();
    void connectCutout();
    void connectMontage();
    // Whether a closed section opens: a run in progress stops first.
    bool closeOrStop(Section section);
    void openSection(Section section);
    void collapseAllSections();
    void resetCrop();
    void applyStyle();
    Canvas* canvas() const;
    SectionWidgets& widgets(Section section);

    QPointer<EditorWindow> _window;
    SectionWidgets _sections[3];
    QVBoxLayout* _stack = nullptr;
    CropSection* _crop = nullptr;
    CutoutSection* _cutout = nullptr;
    MontageSection* _montage = nullptr;
};

} // namespace tessivo
