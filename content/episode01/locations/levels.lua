-- The episode's levels: one script state per level of the locations list,
-- named as the list names it.  The level view sends each level its events:
-- "onLevelEnter" on the first update after entering, "onUpdate" with the
-- frame's seconds every update, "onShowMenu" when the menu is asked for.
---hall
-- The keeper welcomes the player on the first visit only, beside the test
-- message box.  The map knows the two regions and their locations from the
-- start (opening them again changes nothing).
function onLevelEnter()
  OpenNewRegion('old_marrow')
  OpenNewRegion('brindle')
  OpenNewLocation('hall')
  OpenNewLocation('cellar')
  OpenNewLocation('mill')
  if GetCurrentLevelVisitsQuantity() == 1 then
    ShowMessageBox('test')
    ShowCustomDialog('corvel', 'dialogs/welcome', 60, '', 'welcome')
  end
end
---cellar
function onLevelEnter()
end
---ep1_restful_pines
function onLevelEnter()
end
