-- The tomb's code lock.  Once the reward box is closed the lid is open:
-- the player goes on to the restful pines.
---skeletonHieroglyph
function onEnter(value) end
function onFinish(value)
  GoToLocationByName('ep1_restful_pines')
end
