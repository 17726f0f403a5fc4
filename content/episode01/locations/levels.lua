-- The episode's levels: one script state per level of the locations list,
-- named as the list names it.  The level view sends each level its events:
-- "onLevelEnter" on the first update after entering, "onUpdate" with the
-- frame's seconds every update, "onShowMenu" when the menu is asked for.
---hall
-- The map knows the two regions and the places reached without a key from
-- the start (opening them again changes nothing); the cellar joins them once
-- the hall's door has led there.  The journal gets its first page, which
-- fills it: what the player learns starts on the page beside it.  The first
-- visit opens with the episode's intro; the keeper's welcome follows once it
-- ends (cutscenesscript.lua).
function onLevelEnter()
  AddJournalRecord('GUI/Journal/records/first_page.gui')
  OpenNewRegion('old_marrow')
  OpenNewRegion('brindle')
  OpenNewLocation('hall')
  OpenNewLocation('mill')
  OpenNewLocation('ep1_restful_pines')
  if GetCurrentLevelVisitsQuantity() == 1 then
    ShowCutScene('episode1_intro')
  end
end
---cellar
-- The mended bill leaves the table; back from the secret message the player
-- has copied the tomb's diagram, and the plaque shows the message read.
-- Once the four riddles below the hall are solved (the bill, the message,
-- the tomb and the dog) the episode ends with its outro, whose end takes the
-- player to the main menu and its final box.
function onLevelEnter()
  OpenNewLocation('cellar')
  if GetParameter('five_dollar_bill_mended') == 'true' then
    SetVisible('torn_bill', false)
  end
  if GetParameter('secret_message_read') == 'yes' then
    GoToState('message_plaque', 'read')
  end
  if GetParameter('secret_message_read') == 'yes' and not WasInventoryObjectFound('skeleton_diagram') then
    AddInventoryObject('skeleton_diagram')
  end
  if GetParameter('game_is_over') ~= 'yes'
      and GetParameter('five_dollar_bill_mended') == 'true'
      and GetParameter('secret_message_read') == 'yes'
      and GetParameter('tomb_opened') == 'yes'
      and GetParameter('dog_found') == 'yes' then
    SetParameter('game_is_over', 'yes')
    ShowCutScene('episode1_outro')
  end
end
---ep1_restful_pines
function onLevelEnter()
end
