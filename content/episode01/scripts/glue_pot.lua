-- The cellar's glue pot: taken, the glue flies into the inventory and the
-- pot is gone; the journal notes what the glue is for and the hint list
-- offers the bill's hint.
---standing
function onLMouseUp(object, x, y)
  PlaySfx('sfx/sfx_button_click')
  AddInventoryObject('invisi_glue')
  AddJournalRecord('GUI/Journal/records/glue.gui')
  SetHintEnabled('journal/hints/bill_glue', 'GUI/Journal/hints/bill_glue.gui', 1)
  SetVisible('glue_pot', false)
end
