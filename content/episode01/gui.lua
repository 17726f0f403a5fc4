-- The episode's GUI script: the level HUD makes it in its state "Gui" for
-- the level being played.  Nothing is sent to it yet; the state is here so
-- that scripts of the episode can give it work.
function ignore(value) end
---Gui
