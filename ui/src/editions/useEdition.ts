import { useEffect, useMemo } from 'react';
import { useStore } from 'zustand';
import { findTask, useTaskQueue } from '../queue/taskQueueStore';
import type { ChannelKey } from './channels';
import { createEditionController } from './editionController';
import { useGameStatus } from './statusStore';

// A view's own controller of an edition, running while the view is shown.
export function useEdition(channelKey: ChannelKey) {
  const controller = useMemo(() => createEditionController(channelKey), [channelKey]);
  useEffect(() => {
    controller.start();
    return controller.dispose;
  }, [controller]);
  const facts = useStore(controller.facts);
  const status = useGameStatus(controller.key);
  const tasks = useTaskQueue((queue) => queue.tasks);
  // The task's progress is left to the views that show it: a step then redraws them and nothing else.
  const task = findTask(tasks, 'Korvash', controller.entry.tag_name);
  return { controller, facts, status, tasks, task };
}
