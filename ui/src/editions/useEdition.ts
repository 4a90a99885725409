import { useEffect, useMemo } from 'react';
import { useStore } from 'zustand';
import { findTask, useTaskQueue } from '../queue/taskQueueStore';
import type { ChannelKey } from './channels';
import { createEditionController, type EditionController } from './editionController';
import { useGameStatus } from './statusStore';

// A view's own controller of an edition, running while the view is shown.
export function useEditionController(channelKey: ChannelKey): EditionController {
  const controller = useMemo(() => createEditionController(channelKey), [channelKey]);
  useEffect(() => {
    controller.start();
    return controller.dispose;
  }, [controller]);
  return controller;
}

// What a view follows of an edition: its facts, status and tasks. The task's progress is left to the
// views that show it, so that a step redraws them and nothing else.
export function useEditionState(controller: EditionController) {
  const facts = useStore(controller.facts);
  const status = useGameStatus(controller.key);
  const tasks = useTaskQueue((queue) => queue.tasks);
  const task = findTask(tasks, 'Korvash', controller.entry.tag_name);
  return { controller, facts, status, tasks, task };
}

// A view's own controller of an edition with what it follows of it.
export function useEdition(channelKey: ChannelKey) {
  return useEditionState(useEditionController(channelKey));
}
