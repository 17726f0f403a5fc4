-- What the episode's cut scenes do when they start ("onEnter") and end
-- ("onFinish", in a level only).  One state per scene.
function ignore(value) end
---episode1_intro
function onEnter(value) ShowLogWarning('episode1_intro onEnter') end
-- The first time the intro ends, the keeper welcomes the player beside the
-- keeper's letter (the message box "test").
function onFinish(value)
  ShowLogWarning('episode1_intro onFinish')
  if GetParameter('intro_seen') ~= 'yes' then
    SetParameter('intro_seen', 'yes')
    ShowMessageBox('test')
    ShowCustomDialog('corvel', 'dialogs/welcome', 60, '', 'welcome')
  end
end
---episode1_outro
function onEnter(value) ShowLogWarning('episode1_outro onEnter') end
-- The outro's last frame stays until the episode goes back to the menu.
function onFinish(value)
  ShowLogWarning('episode1_outro onFinish')
  SwitchToMainMenu()
end
