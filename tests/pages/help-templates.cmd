# The three template boxes write Explorer's template registrations at once: Calyra.htt when
# checked, Windows' own template when unchecked (SysRoot.htt for the system root).
open C:\Program Files\Calyras Webview Setup
answer No
click aInstall
boxes
click aShowHelp
click lnkP6
click cbDirDefault
click cbMyCompDefault
click cbSysRootDefault
reg HKCR\Directory\shellex\ExtShellFolderViews\{5984FFE0-28D4-11CF-AE66-08002B2E1262}\PersistMoniker
reg HKCR\CLSID\{20D04FE0-3AEA-1069-A2D8-08002B30309D}\shellex\ExtShellFolderViews\{5984FFE0-28D4-11CF-AE66-08002B2E1262}\PersistMoniker
reg HKCR\SysRootFolder\shellex\ExtShellFolderViews\{5984FFE0-28D4-11CF-AE66-08002B2E1262}\PersistMoniker
click cbDirDefault
click cbMyCompDefault
click cbSysRootDefault
reg HKCR\Directory\shellex\ExtShellFolderViews\{5984FFE0-28D4-11CF-AE66-08002B2E1262}\PersistMoniker
reg HKCR\CLSID\{20D04FE0-3AEA-1069-A2D8-08002B30309D}\shellex\ExtShellFolderViews\{5984FFE0-28D4-11CF-AE66-08002B2E1262}\PersistMoniker
reg HKCR\SysRootFolder\shellex\ExtShellFolderViews\{5984FFE0-28D4-11CF-AE66-08002B2E1262}\PersistMoniker
# A third template shows unchecked; unchecking after checking writes Windows' template over it.
setreg HKCR\SysRootFolder\shellex\ExtShellFolderViews\{5984FFE0-28D4-11CF-AE66-08002B2E1262}\PersistMoniker file://%webdir%\Other.htt
click button:Back
click lnkP6
attr cbSysRootDefault checked
click cbSysRootDefault
click cbSysRootDefault
reg HKCR\SysRootFolder\shellex\ExtShellFolderViews\{5984FFE0-28D4-11CF-AE66-08002B2E1262}\PersistMoniker
boxes
errors
