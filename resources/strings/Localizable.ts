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
    <message id="Crop_Title">
        <source>Crop</source>
        <translation>Crop</translation>
    </message>
    <message id="CutOut_Title">
        <source>Cut Out</source>
        <translation>Cut Out</translation>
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
</context>
</TS>
