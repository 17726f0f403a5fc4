-- The barking-dog puzzle's script: the first close of its reward box
-- marks the dog found and takes the player on to the cellar.
---barkingDog
function onEnter(value)
  dogFinished = false
end
function onFinish(value)
  if dogFinished then return end
  dogFinished = true
  ResetLastMessageBoxResult()
  SetParameter('dog_found', 'yes')
  GoToLocationByName('cellar')
end
