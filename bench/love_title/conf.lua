-- The window of the game at its title: 800 x 600, windowed, no vsync.
function love.conf(t)
  t.identity = "love_title"
  t.window.title = "love_title"
  t.window.width = 800
  t.window.height = 600
  t.window.vsync = 0
  t.window.resizable = false
end
