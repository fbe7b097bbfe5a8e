<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="Warning">
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message id="Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="PanAndZoom">
        <source>Navigator</source>
        <translation>Navigator</translation>
    </message>
    <message id="Panels_Tooltip">
        <source>Show or hide the side panel</source>
        <translation>Show or hide the side panel</translation>
    </message>
    <message id="Filmstrip_Tooltip">
        <source>Show or hide the filmstrip</source>
        <translation>Show or hide the filmstrip</translation>
    </message>
    <message id="Zoom_Out_Tooltip">
        <source>Zoom out</source>
        <translation>Zoom out</translation>
    </message>
    <message id="Zoom_In_Tooltip">
        <source>Zoom in</source>
        <translation>Zoom in</translation>
    </message>
    <message id="Actual_Size_Tooltip">
        <source>Actual size</source>
        <translation>Actual size</translation>
    </message>
    <message id="Fit_Screen_Tooltip">
        <source>Fit to window</source>
        <translation>Fit to window</translation>
    </message>
    <message id="Crop_Title">
        <source>Crop</source>
        <translation>Crop</translation>
    </message>
    <message id="Orientation">
        <source>Orientation</source>
        <translation>Orientation</translation>
    </message>
    <message id="Original">
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message id="Custom">
        <source>Custom</source>
        <translation>Custom</translation>
    </message>
    <message id="Crop_Button_Title">
        <source>crop photo</source>
        <translation>crop photo</translation>
    </message>
    <message id="CutOut_Title">
        <source>Cut Out</source>
        <translation>Cut Out</translation>
    </message>
    <message id="Montage_Item_Remove">
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message id="Photomontage_Title">
        <source>Photomontage</source>
        <translation>Photomontage</translation>
    </message>
    <message id="Label_BrushSize">
        <source>Brush size</source>
        <translation>Brush size</translation>
    </message>
    <message id="Label_Feather">
        <source>Edge blur</source>
        <translation>Edge blur</translation>
    </message>
    <message id="GrabCutTool_Performance">
        <source>Quality</source>
        <translation>Quality</translation>
    </message>
    <message id="GrabCutTool_Performance_Faster">
        <source>Faster</source>
        <translation>Faster</translation>
    </message>
    <message id="GrabCutTool_Performance_Normal">
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message id="GrabCutTool_Performance_Better">
        <source>Better</source>
        <translation>Better</translation>
    </message>
    <message id="GrabCutTool_Keep">
        <source>Areas to keep</source>
        <translation>Areas to keep</translation>
    </message>
    <message id="GrabCutTool_Remove">
        <source>Areas to remove</source>
        <translation>Areas to remove</translation>
    </message>
    <message id="ErasePainting">
        <source>Erase</source>
        <translation>Erase</translation>
    </message>
    <message id="Correction_Crop_Desc">
        <source>Crop the photo freely or to a fixed aspect ratio before cutting out.</source>
        <translation>Crop the photo freely or to a fixed aspect ratio before cutting out.</translation>
    </message>
    <message id="Correction_SelectAndClip_Desc">
        <source>Paint over what to keep and what to remove; Tessivo cuts the subject out.</source>
        <translation>Paint over what to keep and what to remove; Tessivo cuts the subject out.</translation>
    </message>
    <message id="Correction_ChromaKey_Desc">
        <source>Place the cut-out on a backdrop and move, scale, rotate or mirror it.</source>
        <translation>Place the cut-out on a backdrop and move, scale, rotate or mirror it.</translation>
    </message>
    <message id="ChromaKeyTool_ScaleNote">
        <source>The montage is saved at the size of the backdrop.</source>
        <translation>The montage is saved at the size of the backdrop.</translation>
    </message>
    <message id="GrabCutTool_Keep_Desc">
        <source>Paint roughly over the parts of the photo you want to keep.</source>
        <translation>Paint roughly over the parts of the photo you want to keep.</translation>
    </message>
    <message id="GrabCutTool_Remove_Desc">
        <source>Paint roughly over the parts of the photo you want to remove.</source>
        <translation>Paint roughly over the parts of the photo you want to remove.</translation>
    </message>
    <message id="GrabCutTool_Erase_Desc">
        <source>Wipe out strokes you painted before.</source>
        <translation>Wipe out strokes you painted before.</translation>
    </message>
    <message id="GrabCutTool_Detail">
        <source>Edge detail</source>
        <translation>Edge detail</translation>
    </message>
    <message id="GrabCutTool_Detail_Desc">
        <source>For hair, fur and other fine edges: paint over the strands, and Tessivo estimates how much of each pixel belongs to the subject.</source>
        <translation>For hair, fur and other fine edges: paint over the strands, and Tessivo estimates how much of each pixel belongs to the subject.</translation>
    </message>
    <message id="Label_Edges">
        <source>Edges</source>
        <translation>Edges</translation>
    </message>
    <message id="Help_Edges">
        <source>How the edge of the cut-out is made.</source>
        <translation>How the edge of the cut-out is made.</translation>
    </message>
    <message id="Label_Edges_Smooth">
        <source>Smooth</source>
        <translation>Smooth</translation>
    </message>
    <message id="Help_Edges_Smooth">
        <source>A clean edge, softened by the edge blur.</source>
        <translation>A clean edge, softened by the edge blur.</translation>
    </message>
    <message id="Label_Edges_Detailed">
        <source>Detailed</source>
        <translation>Detailed</translation>
    </message>
    <message id="Help_Edges_Detailed">
        <source>Keeps fine detail such as hair: the edge's transparency is estimated from the photo's colours.</source>
        <translation>Keeps fine detail such as hair: the edge's transparency is estimated from the photo's colours.</translation>
    </message>
    <message id="Help_BrushFeather_Detailed">
        <source>Detailed edges take their softness from the photo: choose Smooth edges to blur the edge.</source>
        <translation>Detailed edges take their softness from the photo: choose Smooth edges to blur the edge.</translation>
    </message>
    <message id="Help_BrushSize">
        <source>Width of the brush, in pixels of the photo.</source>
        <translation>Width of the brush, in pixels of the photo.</translation>
    </message>
    <message id="GrabCutTool_Performance_Desc">
        <source>Higher quality looks at a larger copy of the photo first: slower, but finer on small details.</source>
        <translation>Higher quality looks at a larger copy of the photo first: slower, but finer on small details.</translation>
    </message>
    <message id="Help_BrushFeather">
        <source>How softly the edge of the cut-out fades into transparency.</source>
        <translation>How softly the edge of the cut-out fades into transparency.</translation>
    </message>
    <message id="Hub_Open">
        <source>Open Photo…</source>
        <translation>Open Photo…</translation>
    </message>
    <message id="Hub_Subtitle">
        <source>Cut the subject out of any photo with a few brush strokes.</source>
        <translation>Cut the subject out of any photo with a few brush strokes.</translation>
    </message>
    <message id="Hub_RecentFiles">
        <source>Recent Files</source>
        <translation>Recent Files</translation>
    </message>
    <message id="Hub_Samples">
        <source>Samples</source>
        <translation>Samples</translation>
    </message>
    <message id="Hub_Tutorials">
        <source>Tutorials</source>
        <translation>Tutorials</translation>
    </message>
    <message id="Hub_About">
        <source>About</source>
        <translation>About</translation>
    </message>
    <message id="Hub_SamplesCredit">
        <source>Sample photos: Photo_1 by Stefan van der Walt (CC0); Photo_2 by NASA (public domain).</source>
        <translation>Sample photos: Photo_1 by Stefan van der Walt (CC0); Photo_2 by NASA (public domain).</translation>
    </message>
    <message id="Hub_Tutorials_Heading">
        <source>Cut out a subject in three steps</source>
        <translation>Cut out a subject in three steps</translation>
    </message>
    <message id="Hub_Tutorial_OpenTitle">
        <source>Open a photo</source>
        <translation>Open a photo</translation>
    </message>
    <message id="Hub_Tutorial_OpenText">
        <source>Press Open Photo, drop a file on the window, or pick one of your recent images or a sample.</source>
        <translation>Press Open Photo, drop a file on the window, or pick one of your recent images or a sample.</translation>
    </message>
    <message id="Hub_Tutorial_PaintTitle">
        <source>Paint keep and remove strokes</source>
        <translation>Paint keep and remove strokes</translation>
    </message>
    <message id="Hub_Tutorial_PaintText">
        <source>Brush green over what to keep and red over what to remove. Rough strokes are enough: the cut-out follows each one.</source>
        <translation>Brush green over what to keep and red over what to remove. Rough strokes are enough: the cut-out follows each one.</translation>
    </message>
    <message id="Hub_Tutorial_SaveTitle">
        <source>Save with transparency</source>
        <translation>Save with transparency</translation>
    </message>
    <message id="Hub_Tutorial_SaveText">
        <source>Crop if you like, or place the cut-out on a backdrop, then save it as a PNG with a transparent background.</source>
        <translation>Crop if you like, or place the cut-out on a backdrop, then save it as a PNG with a transparent background.</translation>
    </message>
    <message id="Hub_About_Text">
        <source>Tessivo separates the subject of a photo from its background. Paint a few rough strokes and it finds the edge for you, feathered along the photo's own colours.</source>
        <translation>Tessivo separates the subject of a photo from its background. Paint a few rough strokes and it finds the edge for you, feathered along the photo's own colours.</translation>
    </message>
    <message id="Command_HomepageText">
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message id="Command_TechnicalSupportText">
        <source>Technical Support</source>
        <translation>Technical Support</translation>
    </message>
    <message id="Command_UserFeedbackText">
        <source>Send Feedback</source>
        <translation>Send Feedback</translation>
    </message>
    <message id="Command_OptionsText">
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message id="Command_AboutText">
        <source>About Tessivo</source>
        <translation>About Tessivo</translation>
    </message>
    <message id="Command_CheckForUpdatesText">
        <source>Check for Updates</source>
        <translation>Check for Updates</translation>
    </message>
    <message id="RemoveFromRecentFiles">
        <source>Remove from Recent Files</source>
        <translation>Remove from Recent Files</translation>
    </message>
    <message id="Meta_Path">
        <source>Folder: </source>
        <translation>Folder: </translation>
    </message>
    <message id="Meta_Format">
        <source>Format: </source>
        <translation>Format: </translation>
    </message>
    <message id="Meta_Dimensions">
        <source>Dimensions: </source>
        <translation>Dimensions: </translation>
    </message>
    <message id="Meta_FileSize">
        <source>File size: </source>
        <translation>File size: </translation>
    </message>
    <message id="Meta_DateTaken">
        <source>Date: </source>
        <translation>Date: </translation>
    </message>
    <message id="Meta_Copyright">
        <source>Copyright ©</source>
        <translation>Copyright ©</translation>
    </message>
    <message id="AllRightsReserved">
        <source>All rights reserved.</source>
        <translation>All rights reserved.</translation>
    </message>
    <message id="About_Title">
        <source>About Tessivo</source>
        <translation>About Tessivo</translation>
    </message>
    <message id="Version">
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message id="DataChoices_Telemetry">
        <source>Usage Statistics</source>
        <translation>Usage Statistics</translation>
    </message>
    <message id="DataChoices_TelemetryMessage">
        <source>Anonymous statistics about which tools are used help us decide what to improve next. They never include your photos or file names.</source>
        <translation>Anonymous statistics about which tools are used help us decide what to improve next. They never include your photos or file names.</translation>
    </message>
    <message id="DataChoices_EnableTelemetry">
        <source>Share anonymous usage statistics</source>
        <translation>Share anonymous usage statistics</translation>
    </message>
    <message id="DataChoices_ProblemReports">
        <source>Problem Reports</source>
        <translation>Problem Reports</translation>
    </message>
    <message id="DataChoices_ProblemReportsMessage">
        <source>When Tessivo stops unexpectedly, a report of what it was doing helps us fix the cause. Reports never include your photos.</source>
        <translation>When Tessivo stops unexpectedly, a report of what it was doing helps us fix the cause. Reports never include your photos.</translation>
    </message>
    <message id="DataChoices_EnableProblemReports">
        <source>Send problem reports</source>
        <translation>Send problem reports</translation>
    </message>
    <message id="DataChoices_NothingSent">
        <source>This version of Tessivo sends no usage data and no problem reports, so there is nothing to turn on.</source>
        <translation>This version of Tessivo sends no usage data and no problem reports, so there is nothing to turn on.</translation>
    </message>
    <message id="OK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="SaveAnyChanges_Message">
        <source>Do you want to save the changes to this photo? Your changes will be lost if you don't save them.</source>
        <translation>Do you want to save the changes to this photo? Your changes will be lost if you don't save them.</translation>
    </message>
    <message id="SaveAnyChanges_Save">
        <source>Save…</source>
        <translation>Save…</translation>
    </message>
    <message id="SaveAnyChanges_Discard">
        <source>Don't Save</source>
        <translation>Don't Save</translation>
    </message>
    <message id="Empty_Image_Folder_Warning">
        <source>This folder holds no photos Tessivo can open (PNG, JPEG, TIFF, BMP or WebP).</source>
        <translation>This folder holds no photos Tessivo can open (PNG, JPEG, TIFF, BMP or WebP).</translation>
    </message>
    <message id="CannotSaveCutOut">
        <source>The cut-out could not be saved. Choose another folder or name and try again.</source>
        <translation>The cut-out could not be saved. Choose another folder or name and try again.</translation>
    </message>
    <message id="CannotOpenImage">
        <source>“%1” could not be opened: %2.</source>
        <translation>“%1” could not be opened: %2.</translation>
    </message>
    <message id="CannotOpenWebPage">
        <source>No web browser could be started. To visit the page, open this address in your browser: %1</source>
        <translation>No web browser could be started. To visit the page, open this address in your browser: %1</translation>
    </message>
    <message id="Quit_Application">
        <source>Do you want to save the changes to this photo before quitting? Your changes will be lost if you don't save them.</source>
        <translation>Do you want to save the changes to this photo before quitting? Your changes will be lost if you don't save them.</translation>
    </message>
    <message id="Menu_File">
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message id="Menu_Edit">
        <source>&amp;Edit</source>
        <translation>&amp;Edit</translation>
    </message>
    <message id="Menu_View">
        <source>&amp;View</source>
        <translation>&amp;View</translation>
    </message>
    <message id="Menu_Help">
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message id="Menu_Open">
        <source>&amp;Open…</source>
        <translation>&amp;Open…</translation>
    </message>
    <message id="Menu_Save">
        <source>&amp;Save…</source>
        <translation>&amp;Save…</translation>
    </message>
    <message id="Menu_Close">
        <source>&amp;Close</source>
        <translation>&amp;Close</translation>
    </message>
    <message id="Menu_Home">
        <source>&amp;Home</source>
        <translation>&amp;Home</translation>
    </message>
    <message id="Menu_Quit">
        <source>&amp;Quit Tessivo</source>
        <translation>&amp;Quit Tessivo</translation>
    </message>
    <message id="Menu_Undo">
        <source>&amp;Undo</source>
        <translation>&amp;Undo</translation>
    </message>
    <message id="Menu_Redo">
        <source>&amp;Redo</source>
        <translation>&amp;Redo</translation>
    </message>
    <message id="Menu_ToggleScroll">
        <source>&amp;Wheel Scrolls</source>
        <translation>&amp;Wheel Scrolls</translation>
    </message>
    <message id="Activity_CuttingOut">
        <source>Cutting out…</source>
        <translation>Cutting out…</translation>
    </message>
    <message id="Activity_RefiningEdges">
        <source>Refining edges…</source>
        <translation>Refining edges…</translation>
    </message>
    <message id="Activity_SofteningEdge">
        <source>Softening the edge…</source>
        <translation>Softening the edge…</translation>
    </message>
    <message id="Activity_Saving">
        <source>Saving…</source>
        <translation>Saving…</translation>
    </message>
    <message id="CutOutFailed_NoMemory">
        <source>There is not enough memory to cut out this photo. Close other programs, or crop the photo, and paint again.</source>
        <translation>There is not enough memory to cut out this photo. Close other programs, or crop the photo, and paint again.</translation>
    </message>
    <message id="CutOutFailed">
        <source>The cut-out could not be made. Your strokes are kept: paint again to retry.</source>
        <translation>The cut-out could not be made. Your strokes are kept: paint again to retry.</translation>
    </message>
    <message id="Label_CleanEdgeColours">
        <source>Clean edge colours</source>
        <translation>Clean edge colours</translation>
    </message>
    <message id="Help_CleanEdgeColours">
        <source>Takes the old background's tint out of the soft edge, so that no halo shows on a new background.</source>
        <translation>Takes the old background's tint out of the soft edge, so that no halo shows on a new background.</translation>
    </message>
    <message id="EnterFullScreen">
        <source>Enter &amp;Full Screen</source>
        <translation>Enter &amp;Full Screen</translation>
    </message>
    <message id="ExitFullScreen">
        <source>Exit &amp;Full Screen</source>
        <translation>Exit &amp;Full Screen</translation>
    </message>
    <message id="Menu_About">
        <source>&amp;About Tessivo</source>
        <translation>&amp;About Tessivo</translation>
    </message>
    <message id="Menu_CheckForUpdates">
        <source>Check for &amp;Updates…</source>
        <translation>Check for &amp;Updates…</translation>
    </message>
    <message id="Go_Back_Folder_Tooltip">
        <source>Back to </source>
        <translation>Back to </translation>
    </message>
    <message id="Go_Forward_Folder_Tooltip">
        <source>Forward to </source>
        <translation>Forward to </translation>
    </message>
    <message id="Refresh_Tooltip">
        <source>Redraw the thumbnails</source>
        <translation>Redraw the thumbnails</translation>
    </message>
    <message id="Add_Favorites_Tooltip">
        <source>Add this folder to the favourites, or remove it</source>
        <translation>Add this folder to the favourites, or remove it</translation>
    </message>
    <message id="Lister_Browse">
        <source>Choose a folder to browse</source>
        <translation>Choose a folder to browse</translation>
    </message>
    <message id="Go_To_Folder_Tooltip">
        <source>Up to </source>
        <translation>Up to </translation>
    </message>
    <message id="Favorites_Tooltip">
        <source>Favourite folders</source>
        <translation>Favourite folders</translation>
    </message>
    <message id="Open_Tooltip">
        <source>Open a photo…</source>
        <translation>Open a photo…</translation>
    </message>
    <message id="Previous_Image_Tooltip">
        <source>Previous photo</source>
        <translation>Previous photo</translation>
    </message>
    <message id="Next_Image_Tooltip">
        <source>Next photo</source>
        <translation>Next photo</translation>
    </message>
    <message id="Folder_Missing_Message">
        <source>This folder is no longer there.</source>
        <translation>This folder is no longer there.</translation>
    </message>
    <message id="Folder_Unreadable_Message">
        <source>Tessivo may not read this folder.</source>
        <translation>Tessivo may not read this folder.</translation>
    </message>
    <message id="Undo_Tooltip">
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message id="Redo_Tooltip">
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message id="Save_Tooltip">
        <source>Save the cut-out as PNG</source>
        <translation>Save the cut-out as PNG</translation>
    </message>
    <message id="Command_NextImageText">
        <source>Next photo</source>
        <translation>Next photo</translation>
    </message>
    <message id="Command_PreviousImageText">
        <source>Previous photo</source>
        <translation>Previous photo</translation>
    </message>
    <message id="Montage_Move_Tooltip">
        <source>Drag to move the cut-out</source>
        <translation>Drag to move the cut-out</translation>
    </message>
    <message id="Montage_Scale_Tooltip">
        <source>Drag to make the cut-out larger or smaller</source>
        <translation>Drag to make the cut-out larger or smaller</translation>
    </message>
    <message id="Montage_Rotate_Tooltip">
        <source>Drag to rotate the cut-out</source>
        <translation>Drag to rotate the cut-out</translation>
    </message>
    <message id="Montage_FlipHorizontal_Tooltip">
        <source>Mirror the cut-out left to right</source>
        <translation>Mirror the cut-out left to right</translation>
    </message>
    <message id="Montage_FlipVertical_Tooltip">
        <source>Mirror the cut-out top to bottom</source>
        <translation>Mirror the cut-out top to bottom</translation>
    </message>
    <message id="Save_Montage_Tooltip">
        <source>Save the montage, the backdrop with the cut-out over it, as PNG at the backdrop's size</source>
        <translation>Save the montage, the backdrop with the cut-out over it, as PNG at the backdrop's size</translation>
    </message>
    <message id="Filmstrip_CannotRead">
        <source>Cannot read this file</source>
        <translation>Cannot read this file</translation>
    </message>
    <message id="Options_NewPhotos">
        <source>New photos</source>
        <translation>New photos</translation>
    </message>
    <message id="Options_NewPhotosMessage">
        <source>Where Tessivo starts. A setting changed here applies from the next photo you open; until then, what you set in the side panel carries over from photo to photo.</source>
        <translation>Where Tessivo starts. A setting changed here applies from the next photo you open; until then, what you set in the side panel carries over from photo to photo.</translation>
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
        <translation>The brush size as a share of the photo's longer side, so that it looks the same on any photo.</translation>
    </message>
    <message id="About_Licence">
        <source>Tessivo is free software under the MIT licence.</source>
        <translation>Tessivo is free software under the MIT licence.</translation>
    </message>
    <message id="About_ShowLicence">
        <source>Licence</source>
        <translation>Licence</translation>
    </message>
    <message id="About_Credits">
        <source>The sample photos come from scikit-image 0.19.3: the cat (Photo_1) by Stefan van der Walt under CC0, the astronaut (Photo_2) from NASA, in the public domain. The montage backdrops are drawn by the Tessivo developers' own generator and come under Tessivo's MIT licence.</source>
        <translation>The sample photos come from scikit-image 0.19.3: the cat (Photo_1) by Stefan van der Walt under CC0, the astronaut (Photo_2) from NASA, in the public domain. The montage backdrops are drawn by the Tessivo developers' own generator and come under Tessivo's MIT licence.</translation>
    </message>
    <message id="Options_Language">
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message id="Options_SystemLanguage">
        <source>System language</source>
        <translation>System language</translation>
    </message>
    <message id="Options_LanguageRestart">
        <source>A change of language takes effect the next time Tessivo starts.</source>
        <translation>A change of language takes effect the next time Tessivo starts.</translation>
    </message>
    <message id="OpenPanel_Images">
        <source>Images (%1)</source>
        <translation>Images (%1)</translation>
    </message>
    <message id="Menu_KeyboardShortcuts">
        <source>&amp;Keyboard Shortcuts</source>
        <translation>&amp;Keyboard Shortcuts</translation>
    </message>
    <message id="KeyboardShortcuts_Title">
        <source>Keyboard Shortcuts</source>
        <translation>Keyboard Shortcuts</translation>
    </message>
    <message id="KeyboardShortcuts_Command">
        <source>Command</source>
        <translation>Command</translation>
    </message>
    <message id="KeyboardShortcuts_Keys">
        <source>Keys</source>
        <translation>Keys</translation>
    </message>
    <message id="Shortcut_Crop">
        <source>Crop to the frame (in the Crop section)</source>
        <translation>Crop to the frame (in the Crop section)</translation>
    </message>
    <message id="Shortcut_LeaveCrop">
        <source>Leave the Crop section without cropping</source>
        <translation>Leave the Crop section without cropping</translation>
    </message>
    <message id="Shortcut_PanWithSpace">
        <source>Move the photo: hold and drag</source>
        <translation>Move the photo: hold and drag</translation>
    </message>
    <message id="Shortcut_PanWithArrows">
        <source>Move the photo</source>
        <translation>Move the photo</translation>
    </message>
    <message id="CanvasHint_Text">
        <source>Brush green over what to keep and red over what to remove: rough strokes are enough. Zoom with the wheel; hold Space and drag, or use the arrow keys, to move the photo.</source>
        <translation>Brush green over what to keep and red over what to remove: rough strokes are enough. Zoom with the wheel; hold Space and drag, or use the arrow keys, to move the photo.</translation>
    </message>
    <message id="CanvasHint_Dismiss">
        <source>Got it</source>
        <translation>Got it</translation>
    </message>
    <message id="Stepper_Up_Tooltip">
        <source>Increase</source>
        <translation>Increase</translation>
    </message>
    <message id="Stepper_Down_Tooltip">
        <source>Decrease</source>
        <translation>Decrease</translation>
    </message>
    <message id="CanvasHint_Dismiss_Tooltip">
        <source>Hide this hint for good</source>
        <translation>Hide this hint for good</translation>
    </message>
    <message id="Hub_Website_Tooltip">
        <source>Visit Tessivo's website in your browser</source>
        <translation>Visit Tessivo's website in your browser</translation>
    </message>
    <message id="Hub_Support_Tooltip">
        <source>Find help with Tessivo on its support page</source>
        <translation>Find help with Tessivo on its support page</translation>
    </message>
    <message id="Hub_Feedback_Tooltip">
        <source>Tell us what works for you and what does not</source>
        <translation>Tell us what works for you and what does not</translation>
    </message>
    <message id="Hub_Options_Tooltip">
        <source>What new photos start with, and the language</source>
        <translation>What new photos start with, and the language</translation>
    </message>
    <message id="Hub_About_Tooltip">
        <source>Version, licence and credits</source>
        <translation>Version, licence and credits</translation>
    </message>
    <message id="Hub_Updates_Tooltip">
        <source>Look for a newer version of Tessivo</source>
        <translation>Look for a newer version of Tessivo</translation>
    </message>
    <message id="Hub_RecentFiles_Tooltip">
        <source>The photos you opened lately</source>
        <translation>The photos you opened lately</translation>
    </message>
    <message id="Hub_Samples_Tooltip">
        <source>Sample photos to try Tessivo on</source>
        <translation>Sample photos to try Tessivo on</translation>
    </message>
    <message id="Hub_Tutorials_Tooltip">
        <source>How to cut out a subject</source>
        <translation>How to cut out a subject</translation>
    </message>
    <message id="Hub_AboutTab_Tooltip">
        <source>What Tessivo does</source>
        <translation>What Tessivo does</translation>
    </message>
    <message id="Menu_Export">
        <source>&amp;Export…</source>
        <translation>&amp;Export…</translation>
    </message>
    <message id="Export_Title">
        <source>Export</source>
        <translation>Export</translation>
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
        <translation>Lossless</translation>
    </message>
    <message id="Export_QualityPrefix">
        <source>Quality </source>
        <translation>Quality </translation>
    </message>
    <message id="Export_JpegNeedsBackground">
        <source>JPEG has no transparency: choose a colour or the montage as background to export a JPEG.</source>
        <translation>JPEG has no transparency: choose a colour or the montage as background to export a JPEG.</translation>
    </message>
    <message id="Export_JpegKeepsBackground">
        <source>JPEG has no transparency: the background stays while JPEG is chosen.</source>
        <translation>JPEG has no transparency: the background stays while JPEG is chosen.</translation>
    </message>
    <message id="Export_Framing">
        <source>Framing</source>
        <translation>Framing</translation>
    </message>
    <message id="Export_Trim">
        <source>Trim to the subject</source>
        <translation>Trim to the subject</translation>
    </message>
    <message id="Export_MarginPrefix">
        <source>Margin </source>
        <translation>Margin </translation>
    </message>
    <message id="Export_Pixels">
        <source>px</source>
        <translation>px</translation>
    </message>
    <message id="Export_PercentOfSubject">
        <source>% of the subject</source>
        <translation>% of the subject</translation>
    </message>
    <message id="Export_Background">
        <source>Background</source>
        <translation>Background</translation>
    </message>
    <message id="Export_Transparent">
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message id="Export_Colour">
        <source>Colour</source>
        <translation>Colour</translation>
    </message>
    <message id="Export_ChooseColour">
        <source>Choose the background colour</source>
        <translation>Choose the background colour</translation>
    </message>
    <message id="Export_Montage">
        <source>Montage</source>
        <translation>Montage</translation>
    </message>
    <message id="Export_Shadow">
        <source>Shadow</source>
        <translation>Shadow</translation>
    </message>
    <message id="Export_DropShadow">
        <source>Soft drop shadow under the subject</source>
        <translation>Soft drop shadow under the subject</translation>
    </message>
    <message id="Export_ShadowAcross">
        <source>Across</source>
        <translation>Across</translation>
    </message>
    <message id="Export_ShadowDown">
        <source>Down</source>
        <translation>Down</translation>
    </message>
    <message id="Export_ShadowBlur">
        <source>Blur</source>
        <translation>Blur</translation>
    </message>
    <message id="Export_ShadowOpacity">
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message id="Export_Size">
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message id="Export_FullSize">
        <source>100 %</source>
        <translation>100 %</translation>
    </message>
    <message id="Export_LongerSide">
        <source>Longer side</source>
        <translation>Longer side</translation>
    </message>
    <message id="Export_PictureSize">
        <source>%1 × %2 pixels</source>
        <translation>%1 × %2 pixels</translation>
    </message>
    <message id="Export_NothingVisible">
        <source>Nothing of the subject is visible to trim to.</source>
        <translation>Nothing of the subject is visible to trim to.</translation>
    </message>
    <message id="Export_Button">
        <source>Export…</source>
        <translation>Export…</translation>
    </message>
    <message id="Activity_Exporting">
        <source>Exporting…</source>
        <translation>Exporting…</translation>
    </message>
    <message id="CannotExportCutOut">
        <source>The picture could not be exported. Choose another folder or name and try again.</source>
        <translation>The picture could not be exported. Choose another folder or name and try again.</translation>
    </message>
    <message id="BeforeAfter_Tooltip">
        <source>Show the original photo; or hold the key</source>
        <translation>Show the original photo; or hold the key</translation>
    </message>
    <message id="BeforeAfter_Button">
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message id="Shortcut_ShowOriginal">
        <source>Show the original photo while held</source>
        <translation>Show the original photo while held</translation>
    </message>
</context>
</TS>
