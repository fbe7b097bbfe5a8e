<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="Warning">
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message id="Cancel">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="PanAndZoom">
        <source>Navigator</source>
        <translation>Navigator</translation>
    </message>
    <message id="Panels_Tooltip">
        <source>Show or hide the side panel</source>
        <translation>Seitenleiste ein- oder ausblenden</translation>
    </message>
    <message id="Filmstrip_Tooltip">
        <source>Show or hide the filmstrip</source>
        <translation>Filmstreifen ein- oder ausblenden</translation>
    </message>
    <message id="Zoom_Out_Tooltip">
        <source>Zoom out</source>
        <translation>Verkleinern</translation>
    </message>
    <message id="Zoom_In_Tooltip">
        <source>Zoom in</source>
        <translation>Vergrößern</translation>
    </message>
    <message id="Actual_Size_Tooltip">
        <source>Actual size</source>
        <translation>Originalgröße</translation>
    </message>
    <message id="Fit_Screen_Tooltip">
        <source>Fit to window</source>
        <translation>An Fenster anpassen</translation>
    </message>
    <message id="Crop_Title">
        <source>Crop</source>
        <translation>Zuschneiden</translation>
    </message>
    <message id="Orientation">
        <source>Orientation</source>
        <translation>Ausrichtung</translation>
    </message>
    <message id="Original">
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message id="Custom">
        <source>Custom</source>
        <translation>Frei</translation>
    </message>
    <message id="Crop_Button_Title">
        <source>crop photo</source>
        <translation>Foto zuschneiden</translation>
    </message>
    <message id="CutOut_Title">
        <source>Cut Out</source>
        <translation>Freistellen</translation>
    </message>
    <message id="Montage_Item_Remove">
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message id="Photomontage_Title">
        <source>Photomontage</source>
        <translation>Fotomontage</translation>
    </message>
    <message id="Label_BrushSize">
        <source>Brush size</source>
        <translation>Pinselgröße</translation>
    </message>
    <message id="Label_Feather">
        <source>Edge blur</source>
        <translation>Kantenweichheit</translation>
    </message>
    <message id="GrabCutTool_Performance">
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message id="GrabCutTool_Performance_Faster">
        <source>Faster</source>
        <translation>Schneller</translation>
    </message>
    <message id="GrabCutTool_Performance_Normal">
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message id="GrabCutTool_Performance_Better">
        <source>Better</source>
        <translation>Besser</translation>
    </message>
    <message id="GrabCutTool_Keep">
        <source>Areas to keep</source>
        <translation>Behalten</translation>
    </message>
    <message id="GrabCutTool_Remove">
        <source>Areas to remove</source>
        <translation>Entfernen</translation>
    </message>
    <message id="ErasePainting">
        <source>Erase</source>
        <translation>Radieren</translation>
    </message>
    <message id="Correction_Crop_Desc">
        <source>Crop the photo freely or to a fixed aspect ratio before cutting out.</source>
        <translation>Schneiden Sie das Foto frei oder in einem festen Seitenverhältnis zu, bevor Sie freistellen.</translation>
    </message>
    <message id="Correction_SelectAndClip_Desc">
        <source>Paint over what to keep and what to remove; Tessivo cuts the subject out.</source>
        <translation>Malen Sie über das, was bleiben, und das, was weg soll; Tessivo stellt das Motiv frei.</translation>
    </message>
    <message id="Correction_ChromaKey_Desc">
        <source>Place the cut-out on a backdrop and move, scale, rotate or mirror it.</source>
        <translation>Setzen Sie das freigestellte Motiv auf einen Hintergrund und verschieben, skalieren, drehen oder spiegeln Sie es.</translation>
    </message>
    <message id="ChromaKeyTool_ScaleNote">
        <source>The montage is saved at the size of the backdrop.</source>
        <translation>Die Montage wird in der Größe des Hintergrunds gespeichert.</translation>
    </message>
    <message id="GrabCutTool_Keep_Desc">
        <source>Paint roughly over the parts of the photo you want to keep.</source>
        <translation>Malen Sie grob über die Teile des Fotos, die Sie behalten möchten.</translation>
    </message>
    <message id="GrabCutTool_Remove_Desc">
        <source>Paint roughly over the parts of the photo you want to remove.</source>
        <translation>Malen Sie grob über die Teile des Fotos, die Sie entfernen möchten.</translation>
    </message>
    <message id="GrabCutTool_Erase_Desc">
        <source>Wipe out strokes you painted before.</source>
        <translation>Löscht zuvor gemalte Striche.</translation>
    </message>
    <message id="GrabCutTool_Detail">
        <source>Edge detail</source>
        <translation>Kantendetails</translation>
    </message>
    <message id="GrabCutTool_Detail_Desc">
        <source>For hair, fur and other fine edges: paint over the strands, and Tessivo estimates how much of each pixel belongs to the subject.</source>
        <translation>Für Haare, Fell und andere feine Kanten: Malen Sie über die Strähnen, und Tessivo schätzt, wie viel jedes Pixels zum Motiv gehört.</translation>
    </message>
    <message id="Label_Edges">
        <source>Edges</source>
        <translation>Kanten</translation>
    </message>
    <message id="Help_Edges">
        <source>How the edge of the cut-out is made.</source>
        <translation>Wie die Kante des freigestellten Motivs entsteht.</translation>
    </message>
    <message id="Label_Edges_Smooth">
        <source>Smooth</source>
        <translation>Glatt</translation>
    </message>
    <message id="Help_Edges_Smooth">
        <source>A clean edge, softened by the edge blur.</source>
        <translation>Eine saubere Kante, geglättet durch die Kantenweichheit.</translation>
    </message>
    <message id="Label_Edges_Detailed">
        <source>Detailed</source>
        <translation>Detailliert</translation>
    </message>
    <message id="Help_Edges_Detailed">
        <source>Keeps fine detail such as hair: the edge's transparency is estimated from the photo's colours.</source>
        <translation>Bewahrt feine Details wie Haare: Die Transparenz der Kante wird aus den Farben des Fotos geschätzt.</translation>
    </message>
    <message id="Help_BrushFeather_Detailed">
        <source>Detailed edges take their softness from the photo: choose Smooth edges to blur the edge.</source>
        <translation>Detaillierte Kanten nehmen ihre Weichheit aus dem Foto: Wählen Sie glatte Kanten, um die Kante weichzuzeichnen.</translation>
    </message>
    <message id="Help_BrushSize">
        <source>Width of the brush, in pixels of the photo.</source>
        <translation>Breite des Pinsels, in Pixeln des Fotos.</translation>
    </message>
    <message id="GrabCutTool_Performance_Desc">
        <source>Higher quality looks at a larger copy of the photo first: slower, but finer on small details.</source>
        <translation>Höhere Qualität betrachtet zuerst eine größere Kopie des Fotos: langsamer, aber genauer bei kleinen Details.</translation>
    </message>
    <message id="Help_BrushFeather">
        <source>How softly the edge of the cut-out fades into transparency.</source>
        <translation>Wie weich die Kante des freigestellten Motivs in Transparenz übergeht.</translation>
    </message>
    <message id="Hub_Open">
        <source>Open Photo…</source>
        <translation>Foto öffnen…</translation>
    </message>
    <message id="Hub_Subtitle">
        <source>Cut the subject out of any photo with a few brush strokes.</source>
        <translation>Stellen Sie das Motiv jedes Fotos mit wenigen Pinselstrichen frei.</translation>
    </message>
    <message id="Hub_RecentFiles">
        <source>Recent Files</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message id="Hub_Samples">
        <source>Samples</source>
        <translation>Beispiele</translation>
    </message>
    <message id="Hub_Tutorials">
        <source>Tutorials</source>
        <translation>Anleitungen</translation>
    </message>
    <message id="Hub_About">
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message id="Hub_SamplesCredit">
        <source>Sample photos: Photo_1 by Stefan van der Walt (CC0); Photo_2 by NASA (public domain).</source>
        <translation>Beispielfotos: Photo_1 von Stefan van der Walt (CC0); Photo_2 von der NASA (gemeinfrei).</translation>
    </message>
    <message id="Hub_Tutorials_Heading">
        <source>Cut out a subject in three steps</source>
        <translation>Ein Motiv in drei Schritten freistellen</translation>
    </message>
    <message id="Hub_Tutorial_OpenTitle">
        <source>Open a photo</source>
        <translation>Ein Foto öffnen</translation>
    </message>
    <message id="Hub_Tutorial_OpenText">
        <source>Press Open Photo, drop a file on the window, or pick one of your recent images or a sample.</source>
        <translation>Klicken Sie auf „Foto öffnen“, ziehen Sie eine Datei auf das Fenster oder wählen Sie eines Ihrer zuletzt geöffneten Bilder oder ein Beispiel.</translation>
    </message>
    <message id="Hub_Tutorial_PaintTitle">
        <source>Paint keep and remove strokes</source>
        <translation>Behalten- und Entfernen-Striche malen</translation>
    </message>
    <message id="Hub_Tutorial_PaintText">
        <source>Brush green over what to keep and red over what to remove. Rough strokes are enough: the cut-out follows each one.</source>
        <translation>Malen Sie grün über das, was bleiben soll, und rot über das, was weg soll. Grobe Striche genügen: Das Freistellen folgt jedem einzelnen.</translation>
    </message>
    <message id="Hub_Tutorial_SaveTitle">
        <source>Save with transparency</source>
        <translation>Mit Transparenz speichern</translation>
    </message>
    <message id="Hub_Tutorial_SaveText">
        <source>Crop if you like, or place the cut-out on a backdrop, then save it as a PNG with a transparent background.</source>
        <translation>Schneiden Sie nach Belieben zu oder setzen Sie das Motiv auf einen Hintergrund, und speichern Sie es dann als PNG mit transparentem Hintergrund.</translation>
    </message>
    <message id="Hub_About_Text">
        <source>Tessivo separates the subject of a photo from its background. Paint a few rough strokes and it finds the edge for you, feathered along the photo's own colours.</source>
        <translation>Tessivo trennt das Motiv eines Fotos von seinem Hintergrund. Malen Sie ein paar grobe Striche, und es findet die Kante für Sie, weich entlang der Farben des Fotos.</translation>
    </message>
    <message id="Command_HomepageText">
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message id="Command_TechnicalSupportText">
        <source>Technical Support</source>
        <translation>Technischer Support</translation>
    </message>
    <message id="Command_UserFeedbackText">
        <source>Send Feedback</source>
        <translation>Feedback senden</translation>
    </message>
    <message id="Command_OptionsText">
        <source>Options</source>
        <translation>Einstellungen</translation>
    </message>
    <message id="Command_AboutText">
        <source>About Tessivo</source>
        <translation>Über Tessivo</translation>
    </message>
    <message id="Command_CheckForUpdatesText">
        <source>Check for Updates</source>
        <translation>Nach Aktualisierungen suchen</translation>
    </message>
    <message id="RemoveFromRecentFiles">
        <source>Remove from Recent Files</source>
        <translation>Aus „Zuletzt geöffnet“ entfernen</translation>
    </message>
    <message id="Meta_Path">
        <source>Folder: </source>
        <translation>Ordner: </translation>
    </message>
    <message id="Meta_Format">
        <source>Format: </source>
        <translation>Format: </translation>
    </message>
    <message id="Meta_Dimensions">
        <source>Dimensions: </source>
        <translation>Abmessungen: </translation>
    </message>
    <message id="Meta_FileSize">
        <source>File size: </source>
        <translation>Dateigröße: </translation>
    </message>
    <message id="Meta_DateTaken">
        <source>Date: </source>
        <translation>Datum: </translation>
    </message>
    <message id="Meta_Copyright">
        <source>Copyright ©</source>
        <translation>Copyright ©</translation>
    </message>
    <message id="AllRightsReserved">
        <source>All rights reserved.</source>
        <translation>Alle Rechte vorbehalten.</translation>
    </message>
    <message id="About_Title">
        <source>About Tessivo</source>
        <translation>Über Tessivo</translation>
    </message>
    <message id="Version">
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message id="DataChoices_Telemetry">
        <source>Usage Statistics</source>
        <translation>Nutzungsstatistik</translation>
    </message>
    <message id="DataChoices_TelemetryMessage">
        <source>Anonymous statistics about which tools are used help us decide what to improve next. They never include your photos or file names.</source>
        <translation>Anonyme Statistiken darüber, welche Werkzeuge benutzt werden, helfen uns zu entscheiden, was wir als Nächstes verbessern. Sie enthalten nie Ihre Fotos oder Dateinamen.</translation>
    </message>
    <message id="DataChoices_EnableTelemetry">
        <source>Share anonymous usage statistics</source>
        <translation>Anonyme Nutzungsstatistik senden</translation>
    </message>
    <message id="DataChoices_ProblemReports">
        <source>Problem Reports</source>
        <translation>Fehlerberichte</translation>
    </message>
    <message id="DataChoices_ProblemReportsMessage">
        <source>When Tessivo stops unexpectedly, a report of what it was doing helps us fix the cause. Reports never include your photos.</source>
        <translation>Wenn Tessivo unerwartet beendet wird, hilft uns ein Bericht darüber, was es gerade tat, die Ursache zu beheben. Berichte enthalten nie Ihre Fotos.</translation>
    </message>
    <message id="DataChoices_EnableProblemReports">
        <source>Send problem reports</source>
        <translation>Fehlerberichte senden</translation>
    </message>
    <message id="DataChoices_NothingSent">
        <source>This version of Tessivo sends no usage data and no problem reports, so there is nothing to turn on.</source>
        <translation>Diese Version von Tessivo sendet weder Nutzungsdaten noch Fehlerberichte; es gibt daher nichts einzuschalten.</translation>
    </message>
    <message id="OK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="SaveAnyChanges_Message">
        <source>Do you want to save the changes to this photo? Your changes will be lost if you don't save them.</source>
        <translation>Möchten Sie die Änderungen an diesem Foto speichern? Ihre Änderungen gehen verloren, wenn Sie sie nicht speichern.</translation>
    </message>
    <message id="SaveAnyChanges_Save">
        <source>Save…</source>
        <translation>Speichern…</translation>
    </message>
    <message id="SaveAnyChanges_Discard">
        <source>Don't Save</source>
        <translation>Nicht speichern</translation>
    </message>
    <message id="Empty_Image_Folder_Warning">
        <source>This folder holds no photos Tessivo can open (PNG, JPEG, TIFF, BMP or WebP).</source>
        <translation>Dieser Ordner enthält keine Fotos, die Tessivo öffnen kann (PNG, JPEG, TIFF, BMP oder WebP).</translation>
    </message>
    <message id="CannotSaveCutOut">
        <source>The cut-out could not be saved. Choose another folder or name and try again.</source>
        <translation>Das freigestellte Motiv konnte nicht gespeichert werden. Wählen Sie einen anderen Ordner oder Namen und versuchen Sie es erneut.</translation>
    </message>
    <message id="CannotOpenImage">
        <source>“%1” could not be opened: %2.</source>
        <translation>„%1“ konnte nicht geöffnet werden: %2.</translation>
    </message>
    <message id="CannotOpenWebPage">
        <source>No web browser could be started. To visit the page, open this address in your browser: %1</source>
        <translation>Es konnte kein Webbrowser gestartet werden. Um die Seite zu besuchen, öffnen Sie diese Adresse in Ihrem Browser: %1</translation>
    </message>
    <message id="Quit_Application">
        <source>Do you want to save the changes to this photo before quitting? Your changes will be lost if you don't save them.</source>
        <translation>Möchten Sie die Änderungen an diesem Foto vor dem Beenden speichern? Ihre Änderungen gehen verloren, wenn Sie sie nicht speichern.</translation>
    </message>
    <message id="Menu_File">
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message id="Menu_Edit">
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message id="Menu_View">
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message id="Menu_Help">
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message id="Menu_Open">
        <source>&amp;Open…</source>
        <translation>Ö&amp;ffnen…</translation>
    </message>
    <message id="Menu_Save">
        <source>&amp;Save…</source>
        <translation>&amp;Speichern…</translation>
    </message>
    <message id="Menu_Close">
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message id="Menu_Home">
        <source>&amp;Home</source>
        <translation>&amp;Startseite</translation>
    </message>
    <message id="Menu_Quit">
        <source>&amp;Quit Tessivo</source>
        <translation>Tessivo &amp;beenden</translation>
    </message>
    <message id="Menu_Undo">
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message id="Menu_Redo">
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message id="Menu_ToggleScroll">
        <source>&amp;Wheel Scrolls</source>
        <translation>&amp;Mausrad rollt</translation>
    </message>
    <message id="Activity_CuttingOut">
        <source>Cutting out…</source>
        <translation>Wird freigestellt…</translation>
    </message>
    <message id="Activity_RefiningEdges">
        <source>Refining edges…</source>
        <translation>Kanten werden verfeinert…</translation>
    </message>
    <message id="Activity_SofteningEdge">
        <source>Softening the edge…</source>
        <translation>Kante wird weichgezeichnet…</translation>
    </message>
    <message id="Activity_Saving">
        <source>Saving…</source>
        <translation>Wird gespeichert…</translation>
    </message>
    <message id="CutOutFailed_NoMemory">
        <source>There is not enough memory to cut out this photo. Close other programs, or crop the photo, and paint again.</source>
        <translation>Für das Freistellen dieses Fotos ist nicht genug Speicher frei. Schließen Sie andere Programme oder schneiden Sie das Foto zu, und malen Sie erneut.</translation>
    </message>
    <message id="CutOutFailed">
        <source>The cut-out could not be made. Your strokes are kept: paint again to retry.</source>
        <translation>Das Freistellen ist fehlgeschlagen. Ihre Striche bleiben erhalten: Malen Sie erneut, um es noch einmal zu versuchen.</translation>
    </message>
    <message id="Label_CleanEdgeColours">
        <source>Clean edge colours</source>
        <translation>Kantenfarben bereinigen</translation>
    </message>
    <message id="Help_CleanEdgeColours">
        <source>Takes the old background's tint out of the soft edge, so that no halo shows on a new background.</source>
        <translation>Entfernt den Farbstich des alten Hintergrunds aus der weichen Kante, damit auf einem neuen Hintergrund kein Lichthof sichtbar wird.</translation>
    </message>
    <message id="EnterFullScreen">
        <source>Enter &amp;Full Screen</source>
        <translation>&amp;Vollbild</translation>
    </message>
    <message id="ExitFullScreen">
        <source>Exit &amp;Full Screen</source>
        <translation>&amp;Vollbild beenden</translation>
    </message>
    <message id="Menu_About">
        <source>&amp;About Tessivo</source>
        <translation>Ü&amp;ber Tessivo</translation>
    </message>
    <message id="Menu_CheckForUpdates">
        <source>Check for &amp;Updates…</source>
        <translation>Nach &amp;Aktualisierungen suchen…</translation>
    </message>
    <message id="Go_Back_Folder_Tooltip">
        <source>Back to </source>
        <translation>Zurück zu </translation>
    </message>
    <message id="Go_Forward_Folder_Tooltip">
        <source>Forward to </source>
        <translation>Vorwärts zu </translation>
    </message>
    <message id="Refresh_Tooltip">
        <source>Redraw the thumbnails</source>
        <translation>Vorschaubilder neu zeichnen</translation>
    </message>
    <message id="Add_Favorites_Tooltip">
        <source>Add this folder to the favourites, or remove it</source>
        <translation>Diesen Ordner zu den Favoriten hinzufügen oder daraus entfernen</translation>
    </message>
    <message id="Lister_Browse">
        <source>Choose a folder to browse</source>
        <translation>Einen Ordner zum Durchsuchen wählen</translation>
    </message>
    <message id="Go_To_Folder_Tooltip">
        <source>Up to </source>
        <translation>Hinauf zu </translation>
    </message>
    <message id="Favorites_Tooltip">
        <source>Favourite folders</source>
        <translation>Lieblingsordner</translation>
    </message>
    <message id="Open_Tooltip">
        <source>Open a photo…</source>
        <translation>Ein Foto öffnen…</translation>
    </message>
    <message id="Previous_Image_Tooltip">
        <source>Previous photo</source>
        <translation>Vorheriges Foto</translation>
    </message>
    <message id="Next_Image_Tooltip">
        <source>Next photo</source>
        <translation>Nächstes Foto</translation>
    </message>
    <message id="Folder_Missing_Message">
        <source>This folder is no longer there.</source>
        <translation>Diesen Ordner gibt es nicht mehr.</translation>
    </message>
    <message id="Folder_Unreadable_Message">
        <source>Tessivo may not read this folder.</source>
        <translation>Tessivo darf diesen Ordner nicht lesen.</translation>
    </message>
    <message id="Undo_Tooltip">
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message id="Redo_Tooltip">
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message id="Save_Tooltip">
        <source>Save the cut-out as PNG</source>
        <translation>Das freigestellte Motiv als PNG speichern</translation>
    </message>
    <message id="Command_NextImageText">
        <source>Next photo</source>
        <translation>Nächstes Foto</translation>
    </message>
    <message id="Command_PreviousImageText">
        <source>Previous photo</source>
        <translation>Vorheriges Foto</translation>
    </message>
    <message id="Montage_Move_Tooltip">
        <source>Drag to move the cut-out</source>
        <translation>Ziehen, um das Motiv zu verschieben</translation>
    </message>
    <message id="Montage_Scale_Tooltip">
        <source>Drag to make the cut-out larger or smaller</source>
        <translation>Ziehen, um das Motiv zu vergrößern oder zu verkleinern</translation>
    </message>
    <message id="Montage_Rotate_Tooltip">
        <source>Drag to rotate the cut-out</source>
        <translation>Ziehen, um das Motiv zu drehen</translation>
    </message>
    <message id="Montage_FlipHorizontal_Tooltip">
        <source>Mirror the cut-out left to right</source>
        <translation>Das Motiv links-rechts spiegeln</translation>
    </message>
    <message id="Montage_FlipVertical_Tooltip">
        <source>Mirror the cut-out top to bottom</source>
        <translation>Das Motiv oben-unten spiegeln</translation>
    </message>
    <message id="Save_Montage_Tooltip">
        <source>Save the montage, the backdrop with the cut-out over it, as PNG at the backdrop's size</source>
        <translation>Die Montage – den Hintergrund mit dem Motiv darüber – als PNG in der Größe des Hintergrunds speichern</translation>
    </message>
    <message id="Filmstrip_CannotRead">
        <source>Cannot read this file</source>
        <translation>Diese Datei kann nicht gelesen werden</translation>
    </message>
    <message id="Options_NewPhotos">
        <source>New photos</source>
        <translation>Neue Fotos</translation>
    </message>
    <message id="Options_NewPhotosMessage">
        <source>Where Tessivo starts. A setting changed here applies from the next photo you open; until then, what you set in the side panel carries over from photo to photo.</source>
        <translation>Womit Tessivo beginnt. Eine hier geänderte Einstellung gilt ab dem nächsten Foto, das Sie öffnen; bis dahin wird übernommen, was Sie in der Seitenleiste einstellen.</translation>
    </message>
    <message id="Options_PixelSuffix">
        <source> px</source>
        <translation> px</translation>
    </message>
    <message id="Options_PercentSuffix">
        <source> %</source>
        <translation> %</translation>
    </message>
    <message id="Options_BrushSizeHelp">
        <source>The brush size as a share of the photo's longer side, so that it looks the same on any photo.</source>
        <translation>Die Pinselgröße als Anteil der längeren Seite des Fotos, damit sie auf jedem Foto gleich aussieht.</translation>
    </message>
    <message id="About_Licence">
        <source>Tessivo is free software under the MIT licence.</source>
        <translation>Tessivo ist freie Software unter der MIT-Lizenz.</translation>
    </message>
    <message id="About_ShowLicence">
        <source>Licence</source>
        <translation>Lizenz</translation>
    </message>
    <message id="About_Credits">
        <source>The sample photos come from scikit-image 0.19.3: the cat (Photo_1) by Stefan van der Walt under CC0, the astronaut (Photo_2) from NASA, in the public domain. The montage backdrops are drawn by the Tessivo developers' own generator and come under Tessivo's MIT licence.</source>
        <translation>Die Beispielfotos stammen aus scikit-image 0.19.3: die Katze (Photo_1) von Stefan van der Walt unter CC0, die Astronautin (Photo_2) von der NASA, gemeinfrei. Die Montage-Hintergründe zeichnet ein eigener Generator der Tessivo-Entwickler; sie stehen unter Tessivos MIT-Lizenz.</translation>
    </message>
    <message id="Options_Language">
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message id="Options_SystemLanguage">
        <source>System language</source>
        <translation>Sprache des Systems</translation>
    </message>
    <message id="Options_LanguageRestart">
        <source>A change of language takes effect the next time Tessivo starts.</source>
        <translation>Eine andere Sprache gilt ab dem nächsten Start von Tessivo.</translation>
    </message>
    <message id="OpenPanel_Images">
        <source>Images (%1)</source>
        <translation>Bilder (%1)</translation>
    </message>
    <message id="Menu_KeyboardShortcuts">
        <source>&amp;Keyboard Shortcuts</source>
        <translation>&amp;Tastenkürzel</translation>
    </message>
    <message id="KeyboardShortcuts_Title">
        <source>Keyboard Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message id="KeyboardShortcuts_Command">
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message id="KeyboardShortcuts_Keys">
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
    <message id="Shortcut_Crop">
        <source>Crop to the frame (in the Crop section)</source>
        <translation>Auf den Rahmen zuschneiden (im Abschnitt Zuschneiden)</translation>
    </message>
    <message id="Shortcut_LeaveCrop">
        <source>Leave the Crop section without cropping</source>
        <translation>Den Abschnitt Zuschneiden verlassen, ohne zuzuschneiden</translation>
    </message>
    <message id="Shortcut_PanWithSpace">
        <source>Move the photo: hold and drag</source>
        <translation>Foto verschieben: gedrückt halten und ziehen</translation>
    </message>
    <message id="Shortcut_PanWithArrows">
        <source>Move the photo</source>
        <translation>Foto verschieben</translation>
    </message>
    <message id="CanvasHint_Text">
        <source>Brush green over what to keep and red over what to remove: rough strokes are enough. Zoom with the wheel; hold Space and drag, or use the arrow keys, to move the photo.</source>
        <translation>Malen Sie grün über das, was bleiben soll, und rot über das, was weg soll: Grobe Striche genügen. Zoomen Sie mit dem Mausrad; halten Sie die Leertaste gedrückt und ziehen Sie, oder nehmen Sie die Pfeiltasten, um das Foto zu verschieben.</translation>
    </message>
    <message id="CanvasHint_Dismiss">
        <source>Got it</source>
        <translation>Verstanden</translation>
    </message>
    <message id="Stepper_Up_Tooltip">
        <source>Increase</source>
        <translation>Erhöhen</translation>
    </message>
    <message id="Stepper_Down_Tooltip">
        <source>Decrease</source>
        <translation>Verringern</translation>
    </message>
    <message id="CanvasHint_Dismiss_Tooltip">
        <source>Hide this hint for good</source>
        <translation>Diesen Hinweis nicht mehr zeigen</translation>
    </message>
    <message id="Hub_Website_Tooltip">
        <source>Visit Tessivo's website in your browser</source>
        <translation>Die Website von Tessivo im Browser öffnen</translation>
    </message>
    <message id="Hub_Support_Tooltip">
        <source>Find help with Tessivo on its support page</source>
        <translation>Hilfe zu Tessivo auf der Support-Seite finden</translation>
    </message>
    <message id="Hub_Feedback_Tooltip">
        <source>Tell us what works for you and what does not</source>
        <translation>Sagen Sie uns, was für Sie gut funktioniert und was nicht</translation>
    </message>
    <message id="Hub_Options_Tooltip">
        <source>What new photos start with, and the language</source>
        <translation>Womit neue Fotos beginnen, und die Sprache</translation>
    </message>
    <message id="Hub_About_Tooltip">
        <source>Version, licence and credits</source>
        <translation>Version, Lizenz und Danksagungen</translation>
    </message>
    <message id="Hub_Updates_Tooltip">
        <source>Look for a newer version of Tessivo</source>
        <translation>Nach einer neueren Version von Tessivo suchen</translation>
    </message>
    <message id="Hub_RecentFiles_Tooltip">
        <source>The photos you opened lately</source>
        <translation>Die zuletzt geöffneten Fotos</translation>
    </message>
    <message id="Hub_Samples_Tooltip">
        <source>Sample photos to try Tessivo on</source>
        <translation>Beispielfotos zum Ausprobieren</translation>
    </message>
    <message id="Hub_Tutorials_Tooltip">
        <source>How to cut out a subject</source>
        <translation>So stellen Sie ein Motiv frei</translation>
    </message>
    <message id="Hub_AboutTab_Tooltip">
        <source>What Tessivo does</source>
        <translation>Was Tessivo tut</translation>
    </message>
    <message id="Menu_Export">
        <source>&amp;Export…</source>
        <translation>&amp;Exportieren…</translation>
    </message>
    <message id="Export_Title">
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message id="Export_Format">
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message id="Export_Png">
        <source>PNG</source>
        <translation>PNG</translation>
    </message>
    <message id="Export_WebP">
        <source>WebP</source>
        <translation>WebP</translation>
    </message>
    <message id="Export_Jpeg">
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message id="Export_Lossless">
        <source>Lossless</source>
        <translation>Verlustfrei</translation>
    </message>
    <message id="Export_QualityPrefix">
        <source>Quality </source>
        <translation>Qualität </translation>
    </message>
    <message id="Export_JpegNeedsBackground">
        <source>JPEG has no transparency: choose a colour or the montage as background to export a JPEG.</source>
        <translation>JPEG kennt keine Transparenz: Wählen Sie eine Farbe oder die Montage als Hintergrund, um ein JPEG zu exportieren.</translation>
    </message>
    <message id="Export_JpegKeepsBackground">
        <source>JPEG has no transparency: the background stays while JPEG is chosen.</source>
        <translation>JPEG kennt keine Transparenz: Der Hintergrund bleibt, solange JPEG gewählt ist.</translation>
    </message>
    <message id="Export_Framing">
        <source>Framing</source>
        <translation>Ausschnitt</translation>
    </message>
    <message id="Export_Trim">
        <source>Trim to the subject</source>
        <translation>Auf das Motiv zuschneiden</translation>
    </message>
    <message id="Export_MarginPrefix">
        <source>Margin </source>
        <translation>Rand </translation>
    </message>
    <message id="Export_Pixels">
        <source>px</source>
        <translation>px</translation>
    </message>
    <message id="Export_PercentOfSubject">
        <source>% of the subject</source>
        <translation>% des Motivs</translation>
    </message>
    <message id="Export_Background">
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message id="Export_Transparent">
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message id="Export_Colour">
        <source>Colour</source>
        <translation>Farbe</translation>
    </message>
    <message id="Export_ChooseColour">
        <source>Choose the background colour</source>
        <translation>Die Hintergrundfarbe wählen</translation>
    </message>
    <message id="Export_Montage">
        <source>Montage</source>
        <translation>Montage</translation>
    </message>
    <message id="Export_Shadow">
        <source>Shadow</source>
        <translation>Schatten</translation>
    </message>
    <message id="Export_DropShadow">
        <source>Soft drop shadow under the subject</source>
        <translation>Weicher Schlagschatten unter dem Motiv</translation>
    </message>
    <message id="Export_ShadowAcross">
        <source>Across</source>
        <translation>Seitlich</translation>
    </message>
    <message id="Export_ShadowDown">
        <source>Down</source>
        <translation>Nach unten</translation>
    </message>
    <message id="Export_ShadowBlur">
        <source>Blur</source>
        <translation>Weichheit</translation>
    </message>
    <message id="Export_ShadowOpacity">
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message id="Export_Size">
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message id="Export_FullSize">
        <source>100 %</source>
        <translation>100 %</translation>
    </message>
    <message id="Export_LongerSide">
        <source>Longer side</source>
        <translation>Längere Seite</translation>
    </message>
    <message id="Export_PictureSize">
        <source>%1 × %2 pixels</source>
        <translation>%1 × %2 Pixel</translation>
    </message>
    <message id="Export_NothingVisible">
        <source>Nothing of the subject is visible to trim to.</source>
        <translation>Vom Motiv ist nichts sichtbar, auf das zugeschnitten werden könnte.</translation>
    </message>
    <message id="Export_Button">
        <source>Export…</source>
        <translation>Exportieren…</translation>
    </message>
    <message id="Activity_Exporting">
        <source>Exporting…</source>
        <translation>Wird exportiert…</translation>
    </message>
    <message id="CannotExportCutOut">
        <source>The picture could not be exported. Choose another folder or name and try again.</source>
        <translation>Das Bild konnte nicht exportiert werden. Wählen Sie einen anderen Ordner oder Namen und versuchen Sie es erneut.</translation>
    </message>
    <message id="BeforeAfter_Tooltip">
        <source>Show the original photo; or hold the key</source>
        <translation>Das Originalfoto zeigen; oder die Taste gedrückt halten</translation>
    </message>
    <message id="BeforeAfter_Button">
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message id="Shortcut_ShowOriginal">
        <source>Show the original photo while held</source>
        <translation>Das Originalfoto zeigen, solange gedrückt</translation>
    </message>
</context>
</TS>
