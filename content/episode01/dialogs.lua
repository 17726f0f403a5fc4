-- The episode's dialog script: each reactive text names the state it shows
-- in, and sends "onDialogFinished" (one empty text) there when it ends.
function ignore(value) end
---defaultState
function onDialogFinished(value) end
---welcome
-- The keeper's welcome is followed by a two-part hint, a dialog the player
-- steps through with "next" and ends with "close"; the keeper speaks each
-- part (with voices on, a part stays until its voice ends).
function onDialogFinished(value)
  ShowDialog('reactive_corvel', 'dialogs/hint1', 'voice/hint1', 'hint')
  ShowDialog('reactive_corvel', 'dialogs/hint2', 'voice/hint2', 'hint')
end
---hint
function onDialogFinished(value) end
