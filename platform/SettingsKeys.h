#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tessivo {

// Every key Tessivo keeps in the user defaults, with the type a stored value
// must have and the value that stands in when none is stored or the stored
// one cannot be read. Read and write them through Settings.
class SettingsKeys {
public:
    struct Key {
        QString name;
        QMetaType type;
        QVariant defaultValue;
    };

    // The recent photos of the home hub, a list of plain maps, most recent first.
    static inline const Key RecentImages{QStringLiteral("recent_images"),
                                         QMetaType::fromType<QVariantList>(), QVariantList()};

    // Where the Open and Save panels were last confirmed; they start there next time.
    static inline const Key LastOpenFolder{QStringLiteral("last_open_folder"),
                                           QMetaType::fromType<QString>(), QString()};
    static inline const Key LastSaveFolder{QStringLiteral("last_save_folder"),
                                           QMetaType::fromType<QString>(), QString()};
    // The filmstrip's favourite folders: paths in the order they were starred.
    static inline const Key FavoriteFolders{QStringLiteral("favorite_folders"),
                                            QMetaType::fromType<QVariantList>(), QVariantList()};

    // Whether cut-outs carry cleaned colours at their feathered edge.
    static inline const Key CleanEdgeColours{QStringLiteral("clean_edge_colours"),
                                             QMetaType::fromType<bool>(), true};
    // Whether the cut-out's edge is matted from the photo's colours (Detailed)
    // rather than blurred (Smooth). Smooth until measurements favour Detailed.
    static constexpr bool kDetailedEdgesByDefault = false;
    static inline const Key DetailedEdges{QStringLiteral("detailed_edges"),
                                          QMetaType::fromType<bool>(), kDetailedEdgesByDefault};

    // What a newly opened photo starts with, chosen in Options: the first
    // pass's quality (0 faster, 1 normal, 2 better), the edge blur radius in
    // pixels and the brush size as a share of the photo's longer side. They
    // match the engine's and the side panel's built-in starting values.
    static inline const Key NewPhotoQuality{QStringLiteral("new_photo_quality"),
                                            QMetaType::fromType<double>(), 0.0};
    static inline const Key NewPhotoEdgeBlur{QStringLiteral("new_photo_edge_blur"),
                                             QMetaType::fromType<double>(), 4.0};
    static inline const Key NewPhotoBrushShare{QStringLiteral("new_photo_brush_share"),
                                               QMetaType::fromType<double>(), 1.0 / 30};

    // The language of the window: a shipped language's code, or empty to
    // follow the system. Read once at start.
    static inline const Key Language{QStringLiteral("language"), QMetaType::fromType<QString>(),
                                     QString()};

    // Whether the first-use hint on the canvas was dismissed, or a stroke made.
    static inline const Key CanvasHintDismissed{QStringLiteral("canvas_hint_dismissed"),
                                                QMetaType::fromType<bool>(), false};

    // The Export dialog's last choices, a plain map read field by field; a
    // field missing or unreadable takes the export's own default.
    static inline const Key ExportChoices{QStringLiteral("export_choices"),
                                          QMetaType::fromType<QVariantMap>(), QVariantMap()};

    // The maker's web pages: a packager can point them elsewhere without a rebuild.
    static inline const Key HomepageURL{QStringLiteral("homepage_url"),
                                        QMetaType::fromType<QString>(),
                                        QStringLiteral("https://tessivo.example/")};
    static inline const Key SupportURL{QStringLiteral("support_url"),
                                       QMetaType::fromType<QString>(),
                                       QStringLiteral("https://tessivo.example/support")};
    static inline const Key FeedbackURL{QStringLiteral("feedback_url"),
                                        QMetaType::fromType<QString>(),
                                        QStringLiteral("https://tessivo.example/feedback")};
    static inline const Key UpdatesURL{QStringLiteral("updates_url"),
                                       QMetaType::fromType<QString>(),
                                       QStringLiteral("https://tessivo.example/download")};

    // The photomontage backdrops in display order: the built-in ones by
    // resource name, then the user's by file path.
    static inline const Key PhotomontageImages{
        QStringLiteral("photomontage_images"), QMetaType::fromType<QStringList>(),
        QStringList{"BackDrop1", "BackDrop2", "BackDrop3", "BackDrop4", "BackDrop5", "BackDrop6",
                    "BackDrop7", "BackDrop8", "BackDrop9", "BackDrop10", "BackDrop11", "BackDrop12",
                    "BackDrop13", "BackDrop14", "BackDrop15"}};

    static QList<Key> all() {
        return {RecentImages,       LastOpenFolder,     LastSaveFolder,  FavoriteFolders,
                CleanEdgeColours,   DetailedEdges,      NewPhotoQuality, NewPhotoEdgeBlur,
                NewPhotoBrushShare, HomepageURL,        SupportURL,      FeedbackURL,
                UpdatesURL,         PhotomontageImages, Language,        CanvasHintDismissed,
                ExportChoices};
    }
};

} // namespace tessivo
