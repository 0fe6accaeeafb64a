{
    "ads": [
        {"pic_name": "space_run.png", "game_id": 12, "version": 3, "pkg_id": "org.example.spacerun",
         "times_per_day": 2, "ios_url": ""},
        {"pic_name": "puzzle_garden.png", "game_id": 15, "version": 1, "pkg_id": "org.example.puzzlegarden",
         "times_per_day": 1, "ios_url": ""}
    ],
    "promotes": [
        {"icon_name": "space_run_icon.png", "game_id": 12, "version": 3, "pkg_id": "org.example.spacerun",
         "ios_url": ""},
        {"icon_name": "puzzle_garden_icon.png", "game_id": 15, "version": 1, "pkg_id": "org.example.puzzlegarden",
         "ios_url": ""}
    ]
}
